/*
 * Sends messages through one spdlog logger, built on first use. It writes to stderr and to a
 * distributing sink, and each Capture adds its own recording sink to that sink for its lifetime.
 */
#include "platform/ns/Log.h"

#include <atomic>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace ns::log {

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Record> records;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Runs under base_sink's mutex, which Capture's readers lock too.
        records.push_back({levelOf(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    // trace folds into Debug; err and every other level map to Error.
    static Level levelOf(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::trace:
            case spdlog::level::debug: return Level::Debug;
            case spdlog::level::info: return Level::Info;
            case spdlog::level::warn: return Level::Warn;
            default: return Level::Error;
        }
    }

    friend class Capture;
    // base_sink's mutex guards `records` for readers too.
    std::mutex& lock() { return mutex_; }
};

namespace {

// Relaxed ordering is enough because only the level itself is shared.
std::atomic<Level> gThreshold{Level::Info};

spdlog::level::level_enum spdlogLevel(Level level) {
    switch (level) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    // Reached only for values outside the enumerators.
    return spdlog::level::err;
}

struct Logger {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> captures = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    Logger() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // `captures` is wired in once here, so later add_sink and remove_sink calls never touch
        // the logger.
        logger = std::make_shared<spdlog::logger>("lz", spdlog::sinks_init_list{console, captures});
        // The logger passes every level; write has already filtered by the threshold.
        logger->set_level(spdlog::level::trace);
        // Warnings and errors reach stderr at once rather than waiting in a buffer.
        logger->flush_on(spdlog::level::warn);
    }
};

// A function-local static, so the logger is built once on first use, even with several threads.
Logger& theLogger() {
    static Logger logger;
    return logger;
}

}  // namespace

void setThreshold(Level level) {
    gThreshold.store(level, std::memory_order_relaxed);
}

Level threshold() {
    return gThreshold.load(std::memory_order_relaxed);
}

void write(Level level, std::string_view message) {
    if (!enabled(level)) return;
    theLogger().logger->log(spdlogLevel(level), spdlog::string_view_t(message.data(), message.size()));
}

Capture::Capture() : sink_(std::make_shared<Sink>()) {
    theLogger().captures->add_sink(sink_);
}

Capture::~Capture() {
    theLogger().captures->remove_sink(sink_);
}

// Returns a copy, so callers can read it without holding the lock.
std::vector<Record> Capture::records() const {
    std::lock_guard guard(sink_->lock());
    return sink_->records;
}

std::vector<std::string> Capture::messages() const {
    std::vector<std::string> texts;
    // Moves strings out of the returned copy, not out of the sink's own records.
    for (auto& record : records()) texts.push_back(std::move(record.message));
    return texts;
}

// Counts records whose message contains `text` anywhere.
std::size_t Capture::count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& record : records()) {
        if (record.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

void Capture::clear() {
    std::lock_guard guard(sink_->lock());
    sink_->records.clear();
}

}  // namespace ns::log
