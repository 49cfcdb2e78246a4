#pragma once

// A keyed tree node: children by key, a payload and the node's key in its parent.

#include <map>
#include <optional>
#include <string>

#include "platform/ns/Object.h"

class LZMutableNode : public ns::Object {
    NS_OBJECT(LZMutableNode, ns::Object)
public:
    LZMutableNode() = default;
    // Adds itself to the parent when one is given.
    LZMutableNode(const ns::Ref<LZMutableNode>& parent, ns::Id object, std::optional<std::string> key);
    ~LZMutableNode() override;

    // The parent while it lives; a node does not own its parent.
    ns::Ref<LZMutableNode> parentNode() const { return parent_.lock(); }
    const ns::Id& object() const { return object_; }
    void setObject(ns::Id object) { object_ = std::move(object); }
    const std::optional<std::string>& key() const { return key_; }
    const std::map<std::string, ns::Ref<LZMutableNode>>& subNodes() const { return subNodes_; }

    // Stores the node under its key, replacing one of the same key; nodes without a key are ignored.
    void addSubNode(const ns::Ref<LZMutableNode>& node);
    ns::Ref<LZMutableNode> subNodeForKey(const std::optional<std::string>& key) const;
    void removeNodeByKey(const std::optional<std::string>& key);
    void removeNode(const ns::Ref<LZMutableNode>& node);
    void releaseObject() { object_.reset(); }

private:
    ns::Weak<LZMutableNode> parent_;
    std::map<std::string, ns::Ref<LZMutableNode>> subNodes_;
    ns::Id object_;
    std::optional<std::string> key_;
};
