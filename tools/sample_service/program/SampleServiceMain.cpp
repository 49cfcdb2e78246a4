// Runs the sample services on 127.0.0.1 until SIGINT or SIGTERM. Prints one line per root,
// "LZ_SERVICE_ROOT_<name>=<root>", ready to be exported, then "ready".
//
//   lz_sample_service --database FILE [--port N] [--log FILE]

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include "tools/sample_service/SampleService.h"

namespace {

int usage() {
    std::cerr << "usage: lz_sample_service --database FILE [--port N] [--log FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sampleservice::SampleService::Options options;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (i + 1 >= argc) return usage();
        if (argument == "--database") {
            options.database = argv[++i];
        } else if (argument == "--port") {
            options.port = std::atoi(argv[++i]);
        } else if (argument == "--log") {
            logPath = argv[++i];
        } else {
            return usage();
        }
    }
    if (options.database.empty()) return usage();

    // The signals are waited for, not handled, so that the service stops on this thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::ofstream logFile;
    try {
        sampleservice::SampleService service(options);
        if (!logPath.empty()) {
            logFile.open(logPath, std::ios::app);
            service.log().setSink([&logFile](const sampleservice::LoggedRequest& request) {
                logFile << sampleservice::maskedLogLine(request) << '\n' << std::flush;
            });
        }
        const auto& roots = service.roots();
        std::cout << "LZ_SERVICE_ROOT_KVNService=" << roots.exam << '\n'
                  << "LZ_SERVICE_ROOT_KQCourierService=" << roots.courier << '\n'
                  << "LZ_SERVICE_ROOT_QadixShopService=" << roots.shop << '\n'
                  << "LZ_SERVICE_ROOT_CaptchaService=" << roots.captcha << '\n'
                  << "ready" << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        service.stop();
    } catch (const std::exception& error) {
        std::cerr << "lz_sample_service: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
