// lz: SZDD files, the compression of the ".zbm" pictures, as the Windows COMPRESS and EXPAND
// programs (and Debian's mscompress and msexpand) write and read them.

#include <cstdio>
#include <string>

#include "formats/little_endian.h"
#include "formats/szdd.h"
#include "tool_commands.h"
#include "tool_files.h"

namespace mirune::tool {

namespace {

constexpr const char* lz_usage = "lz pack IN OUT | lz unpack IN OUT";

int pack(const std::string& in, const std::string& out) {
    const auto data = read_file(in);
    if (!data) return exit_failure;
    const std::vector<std::uint8_t> packed = write_szdd(*data);
    if (!write_file(out, packed)) return exit_failure;
    std::printf("%s: %zu bytes, packed into %zu\n", out.c_str(), data->size(), packed.size());
    return exit_ok;
}

// The output is written after decoding has succeeded, so data that cannot be unpacked leaves an
// existing file of that name as it was.
int unpack(const std::string& in, const std::string& out) {
    const auto packed = read_file(in);
    if (!packed) return exit_failure;
    if (!has_szdd_signature(*packed)) {
        report(in + ": not SZDD data (it does not begin with \"SZDD\" 88 F0 27 33)");
        return exit_failure;
    }
    // The header holds the unpacked length as four little-endian bytes at offset 10. The signature
    // covers just the first eight bytes, so a file may still end inside the header; it gets 0 here
    // instead of a read past the end of the vector.
    const std::size_t length =
        packed->size() >= szdd_header_bytes ? read_u32(packed->data() + 10) : 0;
    const auto data = read_szdd(*packed, length);
    if (!data.ok()) {
        report(in + ": " + data.error);
        return exit_failure;
    }
    if (!write_file(out, data.value)) return exit_failure;
    std::printf("%s: %zu bytes, unpacked from %zu\n", out.c_str(), data.value.size(),
                packed->size());
    return exit_ok;
}

}  // namespace

// The count is checked before args[0] to args[2] are read. A wrong count or an unknown word gives
// exit_usage; trouble with the files or their data gives exit_failure.
int lz_command(const Arguments& args) {
    if (!has_arguments(args, 3, lz_usage)) return exit_usage;
    if (args[0] == "pack") return pack(args[1], args[2]);
    if (args[0] == "unpack") return unpack(args[1], args[2]);
    report("lz: unknown command \"" + args[0] + "\": \"pack\" or \"unpack\"");
    return exit_usage;
}

}  // namespace mirune::tool
