// Speaks the transcript of every listening stem in French into "<output>/<stem>.wav" with
// espeak-ng, at build time. The transcript is kept beside its recording as "<stem>.txt" (it is
// also what espeak-ng reads), so that a rebuild speaks again only what changed.
//
//   lz_sample_speech EXAM_FIXTURE OUTPUT_FOLDER

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sample_service/speech/ListeningTranscripts.h"

extern char** environ;

namespace {

// A little slower than espeak-ng's default, as a listening exercise is.
constexpr const char* kWordsPerMinute = "150";

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs espeak-ng on the text file, without a shell: the text never reaches a command line.
bool speak(const std::filesystem::path& text, const std::filesystem::path& wave) {
    const std::string textPath = text.string();
    const std::string wavePath = wave.string();
    std::vector<std::string> arguments = {"espeak-ng", "-v",     "fr", "-s",    kWordsPerMinute,
                                          "-w",        wavePath, "-f", textPath};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "lz_sample_speech: espeak-ng cannot be run (bash scripts/setup installs it)\n");
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::error_code error;
    return std::filesystem::file_size(wave, error) > 44 && !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXAM_FIXTURE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const sampleservice::Json exam = sampleservice::Json::parse(contentsOf(argv[1]), nullptr, false);
    if (exam.is_discarded()) {
        std::fprintf(stderr, "lz_sample_speech: %s is not JSON\n", argv[1]);
        return 1;
    }
    const auto transcripts = sampleservice::listeningTranscripts(exam);
    for (const auto& conflict : transcripts.conflicts) {
        std::fprintf(stderr, "lz_sample_speech: one stem, two transcripts: %s\n", conflict.c_str());
    }
    if (!transcripts.conflicts.empty()) return 1;

    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    for (const auto& [stem, transcript] : transcripts.byStem) {
        const auto text = output / (stem + ".txt");
        const auto wave = output / (stem + ".wav");
        if (std::filesystem::exists(wave) && contentsOf(text) == transcript) continue;
        std::ofstream(text, std::ios::binary | std::ios::trunc) << transcript;
        if (!speak(text, wave)) {
            std::filesystem::remove(text);
            std::filesystem::remove(wave);
            std::fprintf(stderr, "lz_sample_speech: %s was not spoken\n", stem.c_str());
            return 1;
        }
    }
    return 0;
}
