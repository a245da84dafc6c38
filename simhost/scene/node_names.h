#pragma once

// Node names and the scene's index of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

class SimNode;

// Node names are matched without regard to case (ASCII letters), as the
// usual 3D hosts match them: the scene's lookup, scene files, session scripts
// and FindNodeByName all follow this one rule. A scene may still hold names
// that differ only in case (a plug-in may rename a node so); then the node of
// exactly that name is found first, else the earliest made.
std::string FoldNodeName(const std::string& name);
bool SameNodeName(std::string_view a, std::string_view b);

// The scene's nodes by name, kept as nodes are made, renamed and removed.
// An open table of slots, each a node, the hash of its folded name and, when
// short, the folded name itself, probed one after another from where the
// hash points. A lookup of a short name that one node has reads a slot or
// two and not the node (in a large scene, each node read is a wait on
// memory); adding a node allocates nothing.
class NodeNameIndex {
public:
    void Add(SimNode* node);
    void Remove(SimNode* node);
    void Renamed(SimNode* node, const std::string& oldName);
    SimNode* Find(std::string_view name) const;
    // Find for each name in turn, none where no node is so named. The slots
    // of the names a few ahead are fetched while one is looked at, so that a
    // long list (a selection of every node) waits on memory for several
    // names at once, not for each name alone.
    std::vector<SimNode*> FindEach(const std::string* names, std::size_t count) const;
    void Clear();
    void Reserve(std::size_t nodes);

private:
    struct Slot {
        std::uint64_t hash = 0;
        SimNode* node = nullptr;  // none: the slot is free
        static constexpr std::uint8_t Long = 0xFF;
        std::uint8_t length = Long;  // of the folded name held here, or Long when it is not
        char folded[15];
    };
    static Slot SlotOf(SimNode* node);
    static bool Names(const Slot& slot, std::uint64_t hash, std::string_view name);
    std::size_t Home(std::uint64_t hash) const { return std::size_t(hash) & (slots_.size() - 1); }
    SimNode* FindHashed(std::string_view name, std::uint64_t hash) const;
    void Place(const Slot& slot);
    void Resize(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two of them, at most half taken
    std::size_t count_ = 0;
};

}  // namespace simhost
