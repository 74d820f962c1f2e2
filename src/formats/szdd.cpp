/*
 * Packs bytes into SZDD with a greedy LZSS search, and unpacks SZDD by driving libmspack over
 * memory instead of disk files. The packer lays the data behind a window of spaces, finds earlier
 * matches through hash chains, and emits flag bytes with literals or references. The unpacker
 * checks the header, passes pointers to in-memory file records where the library expects file
 * names, and lets the callbacks serve its reads and collect its writes. The output record then
 * tells a completed expansion from one that ran over its cap or fell short.
 */
#include "formats/szdd.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/little_endian.h"

namespace mirune {

namespace {

constexpr std::uint8_t signature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t window_size = 4096;
constexpr std::size_t window_start = window_size - 16;
// A reference stores its length less 3 in four bits, so 0 to 15 stand for lengths 3 to 18.
constexpr std::size_t min_match = 3;
constexpr std::size_t max_match = 18;
// A reference reaches at most 4095 bytes back, so no decoder ever reads the cell it is writing.
constexpr std::size_t max_distance = window_size - 1;
constexpr std::size_t hash_bits = 15;
constexpr int max_chain = 96;  // candidates tried per position: speed against a few bytes

// Reads three bytes, so the caller must have min_match bytes left at p. The multiplication mixes
// them, and the shift keeps the top 15 bits as an index into the 32768 chain heads.
std::size_t hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - hash_bits);
}

// --- Memory files for libmspack: the "file name" it is given points at one of these. ---------

struct MemoryFiles {
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t>* output = nullptr;  // sized ahead; `output_size` bytes are used
    std::size_t output_size = 0;
    std::size_t output_cap = 0;
    bool output_overflow = false;  // the data went on past output_cap
};

// One open handle. Only reading uses `pos`; writing advances `output_size` in the shared
// MemoryFiles, so the count is still there after the handle is closed.
struct MemoryFile {
    MemoryFiles* files;
    bool writing;
    std::size_t pos;
};

MemoryFiles* files_of(const char* name) {
    return reinterpret_cast<MemoryFiles*>(const_cast<char*>(name));
}

// Opening for writing starts the output again from zero, and is refused when the record has no
// output vector, as with the input record in read_szdd. mem_close deletes the handle made here.
mspack_file* mem_open(mspack_system*, const char* name, int mode) {
    MemoryFiles* files = files_of(name);
    if (mode == MSPACK_SYS_OPEN_READ)
        return reinterpret_cast<mspack_file*>(new MemoryFile{files, false, 0});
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
    // Cannot wrap below zero: reads stop at the end of the input and mem_seek refuses targets
    // beyond it. At the end n is 0, which reports end of file rather than an error.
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
    // Grows to at least double, so that repeated small writes do not reallocate each time, but
    // never beyond output_cap.
    if (files.output_size + n > out.size() && out.size() < files.output_cap)
        out.resize(std::min(files.output_cap, std::max(out.size() * 2, files.output_size + n)));
    // Keeps the part that still fits before reporting failure, so the output is filled right up to
    // the cap when the expansion is stopped.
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
    // A target equal to the size is allowed, since the end of the input is a valid place to stand;
    // the signed type lets a negative target be caught.
    const off_t target = base + offset;
    if (f->writing || target < 0 || target > size) return -1;
    f->pos = static_cast<std::size_t>(target);
    return 0;
}

off_t mem_tell(mspack_file* file) {
    return static_cast<off_t>(reinterpret_cast<MemoryFile*>(file)->pos);
}
void mem_message(mspack_file*, const char*, ...) {}
void* mem_alloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}
void mem_free(void* p) {
    std::free(p);
}
// libmspack passes the source first, the reverse of memmove's order.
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

bool has_szdd_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof signature &&
           std::equal(signature, signature + sizeof signature, bytes.begin());
}

std::vector<std::uint8_t> write_szdd(std::span<const std::uint8_t> data,
                                     std::uint8_t missing_char) {
    std::vector<std::uint8_t> out(signature, signature + sizeof signature);
    out.push_back('A');
    out.push_back(missing_char);
    out.resize(szdd_header_bytes);
    // The length field occupies bytes 10 to 13, the last of the header. Empty data give just these
    // 14 bytes, as the loop below does not run.
    write_u32(out.data() + 10, static_cast<std::uint32_t>(data.size()));

    // The history the decoder sees: the window's 4096 spaces, then the data. Index j of this
    // history lies at window position (j - 16) mod 4096.
    std::vector<std::uint8_t> history(window_size + data.size(), ' ');
    std::copy(data.begin(), data.end(), history.begin() + window_size);
    const std::size_t end = history.size();

    // Hash chains: `head` holds the newest position for each hash and `previous` links each
    // position to the next older one, with -1 ending a chain. Positions go in in rising order, so
    // following a chain moves steadily further back.
    std::vector<std::int32_t> head(std::size_t{1} << hash_bits, -1);
    std::vector<std::int32_t> previous(end, -1);
    auto insert = [&](std::size_t pos) {
        if (pos + min_match > end) return;
        const std::size_t h = hash3(&history[pos]);
        previous[pos] = head[h];
        head[h] = static_cast<std::int32_t>(pos);
    };
    // Starts at index 1, because index 0 lies 4096 bytes before the first data byte, one more than
    // a reference may reach. Entering the spaces lets leading blanks in the data be coded as
    // references.
    for (std::size_t pos = window_size - max_distance; pos < window_size; ++pos) insert(pos);

    // An index and not a pointer, since push_back may move the buffer. `items` starts at 8 so that
    // the first pass opens a group.
    std::size_t flag_at = 0;
    int items = 8;
    std::size_t pos = window_size;
    while (pos < end) {
        if (items == 8) {
            flag_at = out.size();
            out.push_back(0);
            items = 0;
        }
        const std::size_t longest = std::min(max_match, end - pos);
        std::size_t best_len = 0, best_from = 0;
        // Also guards hash3, which would read past the history with fewer than three bytes left.
        if (longest >= min_match) {
            std::int32_t candidate = head[hash3(&history[pos])];
            for (int tries = 0; candidate >= 0 && tries < max_chain; ++tries) {
                const auto from = static_cast<std::size_t>(candidate);
                // Older candidates are only further away, so the rest of the chain can be dropped.
                if (pos - from > max_distance) break;
                // The match may run on past `pos` into the bytes being coded, as the decoder will
                // have written them by then: after one literal 'a', a distance of 1 codes a run of
                // them.
                std::size_t len = 0;
                while (len < longest && history[from + len] == history[pos + len]) ++len;
                // Strictly longer, so among equal lengths the nearest candidate stays.
                if (len > best_len) {
                    best_len = len;
                    best_from = from;
                    if (len == longest) break;
                }
                candidate = previous[from];
            }
        }
        if (best_len >= min_match) {
            // For example, best_from 4100 gives 8180 mod 4096 = 4084 (0xFF4); with length 5 the
            // bytes are F4 and F2.
            const std::size_t window_pos =
                (best_from + window_start) % window_size;  // (j - 16) mod 4096
            out.push_back(static_cast<std::uint8_t>(window_pos & 0xFF));
            out.push_back(
                static_cast<std::uint8_t>(((window_pos >> 4) & 0xF0) | (best_len - min_match)));
            // Every position covered is entered, so later matches can also start inside this one.
            for (std::size_t k = 0; k < best_len; ++k) insert(pos + k);
            pos += best_len;
        } else {
            out[flag_at] |= static_cast<std::uint8_t>(1u << items);
            out.push_back(history[pos]);
            insert(pos);
            ++pos;
        }
        ++items;
    }
    return out;
}

Result<std::vector<std::uint8_t>> read_szdd(std::span<const std::uint8_t> bytes,
                                            std::size_t max_size) {
    using R = Result<std::vector<std::uint8_t>>;
    if (!has_szdd_signature(bytes)) {
        const std::size_t n = std::min(bytes.size(), max_size);
        return R::success(std::vector<std::uint8_t>(
            bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    // The signature check vouches for 8 bytes only; reading the length needs all 14.
    if (bytes.size() < szdd_header_bytes) return R::failure("SZDD header is cut short");
    const std::size_t header_length = read_u32(bytes.data() + 10);
    const std::size_t cap = std::min(header_length, max_size);

    // Room for all the input can give: a group of 17 bytes (a flag byte and eight 2-byte
    // references of up to 18 bytes each) expands to at most 144.
    const std::size_t most_from_input = (bytes.size() - szdd_header_bytes) / 17 * 144 + 144;
    // Bounded by the input as well as the cap, so a huge length in the header of a short file does
    // not cause a huge allocation. With 17 bytes after the header the bound is 17 / 17 * 144 + 144
    // = 288.
    std::vector<std::uint8_t> out(std::min(cap, most_from_input));
    MemoryFiles input_files{bytes, nullptr, 0, 0, false};
    MemoryFiles output_files{{}, &out, 0, cap, false};
    mspack_system system{mem_open,    mem_close, mem_read, mem_write, mem_seek, mem_tell,
                         mem_message, mem_alloc, mem_free, mem_copy,  nullptr};

    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system);
    if (!decompressor) return R::failure("cannot create the SZDD decompressor");
    msszddd_header* header =
        decompressor->open(decompressor, reinterpret_cast<const char*>(&input_files));
    if (!header) {
        // Fetched before the decompressor that holds it is destroyed.
        const int code = decompressor->last_error(decompressor);
        mspack_destroy_szdd_decompressor(decompressor);
        return R::failure(mspack_error_text(code));
    }
    const int code =
        decompressor->extract(decompressor, header, reinterpret_cast<const char*>(&output_files));
    decompressor->close(decompressor, header);
    mspack_destroy_szdd_decompressor(decompressor);
    // Drops the unused zero bytes of the room made ahead.
    out.resize(output_files.output_size);

    // Tested before `code`, because the -1 from mem_write also makes the extraction fail. With a
    // header length of 1000 and max_size 100, the 101st byte stops it and the first 100 are a
    // success.
    if (output_files.output_overflow) {
        // Reaching the caller's limit is fine; going past the header's own length is not.
        if (cap < header_length) return R::success(std::move(out));
        return R::failure("SZDD data expand to more than the header's length of " +
                              std::to_string(header_length) + " bytes",
                          std::move(out));
    }
    if (code != MSPACK_ERR_OK) return R::failure(mspack_error_text(code), std::move(out));
    // Compared with the cap, not the header's length, so output that exactly fills a smaller
    // max_size is not taken for cut data.
    if (out.size() != cap)
        return R::failure("SZDD data are cut short: " + std::to_string(out.size()) + " of " +
                              std::to_string(header_length) + " bytes",
                          std::move(out));
    return R::success(std::move(out));
}

}  // namespace mirune
