#pragma once

// The process log. Every layer writes through these functions; the messages go to standard error
// and to any capture a test has installed.
//
//   ns::log::info("opened {} at {}", name, path);
//   ns::log::warn(text);                 // a ready text is written as it stands

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace ns::log {

enum class Level { Debug, Info, Warn, Error };

// Messages below the threshold are dropped before they are formatted. The default is Info.
void setThreshold(Level level);
Level threshold();
inline bool enabled(Level level) {
    return level >= threshold();
}

void write(Level level, std::string_view message);

inline void debug(std::string_view message) {
    write(Level::Debug, message);
}
inline void info(std::string_view message) {
    write(Level::Info, message);
}
inline void warn(std::string_view message) {
    write(Level::Warn, message);
}
inline void error(std::string_view message) {
    write(Level::Error, message);
}

template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Debug)) write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Info)) write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Warn)) write(Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Error)) write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

struct Record {
    Level level;
    std::string message;
};

// Collects, while it exists, every message written from any thread (those below the threshold
// excepted). Captures may nest; each sees the messages written during its own lifetime.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Record> records() const;
    std::vector<std::string> messages() const;
    // How many messages contain the text.
    std::size_t count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace ns::log
