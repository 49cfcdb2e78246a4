#pragma once

// Measures text as the fixed-metric engine does while it lives, and keeps the length of the
// longest text it was asked to lay out: a test tells by it whether a screen laid a text of a
// reply out whole or only the part it shows.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cg/TextEngine.h"
#include "platform/ns/Text.h"

class LongestMeasuredText {
public:
    LongestMeasuredText() { cg::TextEngine::install(engine_); }
    ~LongestMeasuredText() { cg::TextEngine::install(nullptr); }
    LongestMeasuredText(const LongestMeasuredText&) = delete;
    LongestMeasuredText& operator=(const LongestMeasuredText&) = delete;

    // In UTF-16 units, as the bounds on shown texts count.
    std::size_t units() const { return engine_->longest.load(); }

private:
    class Engine final : public cg::TextEngine {
    public:
        cg::FontMetrics metrics(const cg::Font& font) override { return fixed_.metrics(font); }
        cg::Size measureLine(std::string_view text, const cg::Font& font) override {
            note(text);
            return fixed_.measureLine(text, font);
        }
        cg::Size measure(std::string_view text, const cg::TextStyle& style, cg::Size constraint) override {
            note(text);
            return fixed_.measure(text, style, constraint);
        }
        std::vector<cg::TextLine> lines(std::string_view text, const cg::TextStyle& style, double width) override {
            note(text);
            return fixed_.lines(text, style, width);
        }
        cg::Size draw(cg::Context& context, std::string_view text, const cg::Rect& rect, const cg::TextStyle& style,
                      const cg::Color& color, const std::optional<cg::TextShadow>& shadow) override {
            return fixed_.draw(context, text, rect, style, color, shadow);
        }

        std::atomic<std::size_t> longest = 0;

    private:
        void note(std::string_view text) {
            const std::size_t units = ns::utf16Length(text);
            std::size_t seen = longest.load();
            while (units > seen && !longest.compare_exchange_weak(seen, units)) {}
        }

        cg::FixedTextEngine fixed_;
    };

    std::shared_ptr<Engine> engine_ = std::make_shared<Engine>();
};
