#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestServer.h"

// The movie made at build time (LZ_SAMPLE_MOVIE), answered as the web serves it: the player plays
// only web addresses.
inline testsupport::Reply sampleMovieReply() {
    std::ifstream file(LZ_SAMPLE_MOVIE, std::ios::binary);
    testsupport::Reply reply =
        testsupport::Reply::text(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    reply.contentType = "video/ogg";
    return reply;
}
