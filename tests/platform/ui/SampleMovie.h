#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestServer.h"
#include "tests/support/TreePaths.h"

// The movie made at build time (tests/platform/ui/CMakeLists.txt).
inline std::string sampleMoviePath() {
    return testsupport::buildPath("tests/platform/ui/sample_movie.ogv");
}

// The sample movie answered as the web serves it: the player plays only web addresses.
inline testsupport::Reply sampleMovieReply() {
    std::ifstream file(sampleMoviePath(), std::ios::binary);
    testsupport::Reply reply =
        testsupport::Reply::text(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    reply.contentType = "video/ogg";
    return reply;
}
