// Temporary folders and whole-file helpers for the Linux layer tests.
#include "temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace pelmar::testing {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "pelmar-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern then holds the real name. If it
    // fails, m_path stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& file, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the caller goes on.
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace pelmar::testing
