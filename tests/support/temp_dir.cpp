/*
 * Gives a test a new folder, reads and writes whole files in it by relative name, and deletes it
 * with its contents at the end.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mirune::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("MIRUNE_TEST_TMP");
    // An empty variable counts as unset.
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path() / "mirune-tests";
    fs::create_directories(root);
    // mkdtemp's name is new whatever else runs: under node every program's pid is the same.
    std::string name = (root / "tXXXXXX").string();
    // mkdtemp makes the folder and replaces the six X in place, so name holds the real path
    // afterwards.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a test folder in " + root.string());
    path_ = name;
}

TempDir::~TempDir() {
    // The error_code form keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + std::string(name));
}

std::vector<std::uint8_t> TempDir::read(std::string_view name) const {
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(path_ / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mirune::test
