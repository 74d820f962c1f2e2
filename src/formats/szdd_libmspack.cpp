/*
 * Expands SZDD data through libmspack without touching the disk. The library does its input and
 * output through a table of callbacks, which here work on memory: the "file names" are pointers to
 * `MemoryFiles`, and each open makes a `MemoryFile` handle on one. The library pulls the input
 * through `mem_read` and `mem_seek` and pushes the output through `mem_write`, which records in
 * the shared `MemoryFiles` how much came out and whether it hit the cap. Once the library is
 * closed, that record and its error code decide between success, overflow and cut data.
 */
#include "formats/szdd_libmspack.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/little_endian.h"
#include "formats/szdd.h"

namespace mirune {

namespace {

// Memory files: the "file name" libmspack is given points at one of these.
struct MemoryFiles {
    // Not owned: the bytes must outlive the handles opened on them.
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t>* output = nullptr;  // sized ahead; `output_size` bytes are used
    // Also the write position, kept here rather than in the handle so that it is still known after
    // the handle is closed.
    std::size_t output_size = 0;
    std::size_t output_cap = 0;
    bool output_overflow = false;  // the data went on past output_cap
};

// `pos` serves reading and seeking in the input; writing goes by `output_size` instead.
struct MemoryFile {
    MemoryFiles* files;
    bool writing;
    std::size_t pos;
};

// Undoes the cast made where the name is passed in; the pointer never leads to text. The const
// goes because writing changes the object behind it.
MemoryFiles* files_of(const char* name) {
    return reinterpret_cast<MemoryFiles*>(const_cast<char*>(name));
}

mspack_file* mem_open(mspack_system*, const char* name, int mode) {
    MemoryFiles* files = files_of(name);
    if (mode == MSPACK_SYS_OPEN_READ)
        return reinterpret_cast<mspack_file*>(new MemoryFile{files, false, 0});
    // Opening for writing starts the output over, and is refused for an object with no output
    // vector. A null return tells libmspack that the open failed.
    if (mode == MSPACK_SYS_OPEN_WRITE && files->output) {
        files->output_size = 0;
        return reinterpret_cast<mspack_file*>(new MemoryFile{files, true, 0});
    }
    return nullptr;
}

void mem_close(mspack_file* file) {
    delete reinterpret_cast<MemoryFile*>(file);
}

int mem_read(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    if (bytes < 0 || f->writing) return -1;
    // Cannot wrap: reads stop at the input's size and `mem_seek` refuses targets beyond it. At the
    // end `n` becomes 0, which the library takes as end of file, while -1 is an error.
    const std::size_t left = f->files->input.size() - f->pos;
    const std::size_t n = std::min(static_cast<std::size_t>(bytes), left);
    if (n > 0) std::memcpy(buffer, f->files->input.data() + f->pos, n);
    f->pos += n;
    return static_cast<int>(n);
}

// libmspack writes its SZDD output one byte per call: keep that path short.
int mem_write(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    if (bytes < 0 || !f->writing) return -1;
    MemoryFiles& files = *f->files;
    std::vector<std::uint8_t>& out = *files.output;
    if (bytes == 1 && files.output_size < out.size()) {
        out[files.output_size++] = *static_cast<const std::uint8_t*>(buffer);
        return 1;
    }
    const auto n = static_cast<std::size_t>(bytes);
    // Doubling keeps the number of reallocations low, the bytes needed now are the minimum (an
    // empty vector would double to 0), and the cap is the maximum.
    if (files.output_size + n > out.size() && out.size() < files.output_cap)
        out.resize(std::min(files.output_cap, std::max(out.size() * 2, files.output_size + n)));
    // What still fits is stored before the failure is reported, so an overflowing expansion leaves
    // the output filled up to the cap.
    const std::size_t taken = std::min(n, out.size() - files.output_size);
    if (taken > 0) std::memcpy(out.data() + files.output_size, buffer, taken);
    files.output_size += taken;
    if (taken < n) {
        files.output_overflow = true;
        return -1;  // stops the expansion
    }
    return bytes;
}

int mem_seek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    const off_t size = static_cast<off_t>(f->files->input.size());
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(f->pos)
                                                     : size;
    // A target equal to the size is valid and means the end; a refused seek leaves the position as
    // it was.
    const off_t target = base + offset;
    if (f->writing || target < 0 || target > size) return -1;
    f->pos = static_cast<std::size_t>(target);
    return 0;
}

off_t mem_tell(mspack_file* file) {
    return static_cast<off_t>(reinterpret_cast<MemoryFile*>(file)->pos);
}
// Messages are dropped; errors reach the caller through the library's codes.
void mem_message(mspack_file*, const char*, ...) {}
void* mem_alloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}
void mem_free(void* p) {
    std::free(p);
}
// libmspack passes the source first, the reverse of `memmove`.
void mem_copy(void* src, void* dest, size_t bytes) {
    std::memmove(dest, src, bytes);
}

std::string mspack_error_text(int code) {
    switch (code) {
        case MSPACK_ERR_READ:
            return "SZDD data cannot be read";
        case MSPACK_ERR_SIGNATURE:
            return "not SZDD data";
        case MSPACK_ERR_DATAFORMAT:
            return "SZDD header has an unknown compression mode";
        case MSPACK_ERR_NOMEMORY:
            return "out of memory expanding SZDD data";
        default:
            return "SZDD expansion failed (libmspack error " + std::to_string(code) + ")";
    }
}

}  // namespace

Result<std::vector<std::uint8_t>> read_szdd_with_libmspack(std::span<const std::uint8_t> bytes,
                                                           std::size_t max_size) {
    using R = Result<std::vector<std::uint8_t>>;
    // Tested before the library sees the bytes: data without the signature count as uncompressed
    // and succeed, cut to `max_size`, instead of giving a signature error.
    if (!has_szdd_signature(bytes)) {
        const std::size_t n = std::min(bytes.size(), max_size);
        return R::success(std::vector<std::uint8_t>(
            bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    if (bytes.size() < szdd_header_bytes) return R::failure("SZDD header is cut short");
    const std::size_t header_length = read_u32(bytes.data() + 10);
    const std::size_t cap = std::min(header_length, max_size);

    // Room for all the input can give: a group of 17 bytes (a flag byte and eight 2-byte
    // references of up to 18 bytes each) expands to at most 144.
    const std::size_t most_from_input = (bytes.size() - szdd_header_bytes) / 17 * 144 + 144;
    // The header's length alone does not set the allocation: 31 input bytes give 17 / 17 * 144 +
    // 144 = 288 bytes at most, however large a length the header claims.
    std::vector<std::uint8_t> out(std::min(cap, most_from_input));
    MemoryFiles input_files{bytes, nullptr, 0, 0, false};
    MemoryFiles output_files{{}, &out, 0, cap, false};
    // Filled by position, so the order must be that of the fields in `mspack_system`. This table
    // and both `MemoryFiles` have to live until the decompressor is destroyed.
    mspack_system system{mem_open,    mem_close, mem_read, mem_write, mem_seek, mem_tell,
                         mem_message, mem_alloc, mem_free, mem_copy,  nullptr};

    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system);
    if (!decompressor) return R::failure("cannot create the SZDD decompressor");
    msszddd_header* header =
        decompressor->open(decompressor, reinterpret_cast<const char*>(&input_files));
    if (!header) {
        // The error is kept inside the decompressor, so it is fetched before the destroy call.
        const int code = decompressor->last_error(decompressor);
        mspack_destroy_szdd_decompressor(decompressor);
        return R::failure(mspack_error_text(code));
    }
    const int code =
        decompressor->extract(decompressor, header, reinterpret_cast<const char*>(&output_files));
    // The header was made by this decompressor and is closed through it, so this comes before the
    // destroy call.
    decompressor->close(decompressor, header);
    mspack_destroy_szdd_decompressor(decompressor);
    // Drops the room that was sized ahead but never written.
    out.resize(output_files.output_size);

    // Comes before the test of `code`, because the -1 from `mem_write` also makes `extract` fail.
    // With a header length of 1000 and a limit of 100, the 101st byte overflows and the first 100
    // are a success; with the two swapped, it is an error.
    if (output_files.output_overflow) {
        // Reaching the caller's limit is fine; going past the header's own length is not.
        if (cap < header_length) return R::success(std::move(out));
        return R::failure("SZDD data expand to more than the header's length of " +
                              std::to_string(header_length) + " bytes",
                          std::move(out));
    }
    if (code != MSPACK_ERR_OK) return R::failure(mspack_error_text(code), std::move(out));
    // The library can end without an error when the input runs out, so a short result shows only
    // in the size.
    if (out.size() != cap) {
        // The text first: the bytes are moved out in the same call.
        std::string text = "SZDD data are cut short: " + std::to_string(out.size()) + " of " +
                           std::to_string(header_length) + " bytes";
        return R::failure(std::move(text), std::move(out));
    }
    return R::success(std::move(out));
}

}  // namespace mirune
