/*
 * Reads and writes whole files as raw bytes, throwing when a file cannot be opened.
 */
#include "tests/support/TextFile.h"

#include <fstream>
#include <stdexcept>

namespace engine {

std::string TextFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::string text(std::filesystem::file_size(path), '\0');
    // A reported size of 0 reads nothing here and leaves the stream good, so the loop below can
    // still collect the content.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Files such as /proc/version report size 0; read those until the end.
    for (char c; in.get(c);) {
        text += c;
    }
    return text;
}

void TextFile::Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open is caught here too, because the stream stays failed through write.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace engine
