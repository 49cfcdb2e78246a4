#pragma once

#include <filesystem>
#include <string>

#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/Router.h"
#include "tools/sample_service/Store.h"

namespace sampleservice {

// Everything under "/static/": stem pages made from the stem fixtures (with their pictures and
// recordings), the committed guidance and shop pages, pictures drawn by code, uploaded avatars,
// the listening stems' recordings spoken at build time, and the analysis video made at build time.
class StaticFiles {
public:
    StaticFiles(Store& store, const Fixtures& fixtures, std::filesystem::path directory,
                std::filesystem::path mediaDirectory, std::string origin);

    void addRoutes(Router& router);

private:
    Reply stemPage(const Call& call) const;
    Reply stemPicture(const Call& call) const;
    Reply stemRecording(const Call& call) const;
    Reply analysisVideo(const Call& call) const;
    Reply page(const Call& call) const;
    Reply expressIcon(const Call& call) const;
    Reply avatar(const Call& call) const;
    Reply captchaPicture(const Call& call) const;
    Reply shopPicture(const Call& call) const;

    Store& store_;
    const Fixtures& fixtures_;
    std::filesystem::path directory_;
    std::filesystem::path mediaDirectory_;
    std::string origin_;
};

}  // namespace sampleservice
