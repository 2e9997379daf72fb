// Replays saved fuzz inputs without libFuzzer: every file named on the command line, and
// every regular file of a folder named there (in name order), is read whole and handed to
// the target's LLVMFuzzerTestOneInput once. A target reports a finding by aborting, so a
// normal exit means every input passed. An argument that cannot be read, or a run that
// finds no input at all, fails.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The whole content of a file; false when it cannot be read.
bool readFile(const std::string& path, std::vector<std::uint8_t>& content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    content.clear();
    std::uint8_t block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        content.insert(content.end(), block, block + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// The files an argument stands for: itself, or a folder's regular files by name.
bool inputsOf(const std::string& argument, std::vector<std::string>& paths) {
    std::error_code error;
    const std::filesystem::path path(argument);
    if (!std::filesystem::is_directory(path, error)) {
        paths.push_back(argument);
        return true;
    }
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            found.push_back(it->path().string());
        }
    }
    if (error) {
        std::fprintf(stderr, "replay: cannot list %s: %s\n", argument.c_str(),
                     error.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (!inputsOf(argv[i], paths)) {
            return 1;
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "replay: no input given\n");
        return 1;
    }
    std::vector<std::uint8_t> content;
    for (const std::string& path : paths) {
        if (!readFile(path, content)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), content.size());
        // Like libFuzzer, never hand the target a null pointer, even for an empty input.
        static const std::uint8_t empty = 0;
        LLVMFuzzerTestOneInput(content.empty() ? &empty : content.data(), content.size());
    }
    std::printf("replayed %zu inputs\n", paths.size());
    return 0;
}
