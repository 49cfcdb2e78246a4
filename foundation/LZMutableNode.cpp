/*
 * Keeps a keyed tree. A node holds its parent only weakly, while the parent holds each child
 * strongly in a map under the child's key, so children live as long as their parent and a parent
 * is never kept alive by them.
 */
#include "foundation/LZMutableNode.h"

LZMutableNode::LZMutableNode(const ns::Ref<LZMutableNode>& parent, ns::Id object, std::optional<std::string> key)
    : parent_(parent), object_(std::move(object)), key_(std::move(key)) {
    // A keyless node gets a parent link but is not stored, because addSubNode ignores it.
    if (parent) parent->addSubNode(ns::retained(this));
}

LZMutableNode::~LZMutableNode() {
    subNodes_.clear();
}

void LZMutableNode::addSubNode(const ns::Ref<LZMutableNode>& node) {
    if (!node || !node->key_) return;
    // A second child with the same key replaces the first and drops the parent's reference to it.
    subNodes_[*node->key_] = node;
}

ns::Ref<LZMutableNode> LZMutableNode::subNodeForKey(const std::optional<std::string>& key) const {
    if (!key) return {};
    auto it = subNodes_.find(*key);
    return it == subNodes_.end() ? ns::Ref<LZMutableNode>() : it->second;
}

void LZMutableNode::removeNodeByKey(const std::optional<std::string>& key) {
    // A nil key removes nothing.
    if (key) subNodes_.erase(*key);
}

void LZMutableNode::removeNode(const ns::Ref<LZMutableNode>& node) {
    if (node) removeNodeByKey(node->key_);
}
