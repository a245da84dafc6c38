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
// Each node has an entry (the node, the hash of its folded name and, when
// short, the folded name itself) in a list kept in the order the nodes came,
// and a slot of eight bytes in an open table, probed one after another from
// where the hash points. The table stays small (2 MB for a hundred thousand
// nodes), so that lookups anywhere in it do not wait on memory each; a
// lookup of a short name reads a slot or two and one entry, not the node;
// names given in the scene's order read the entries from front to back.
class NodeNameIndex {
public:
    void Add(SimNode* node);
    void Remove(SimNode* node);
    void Renamed(SimNode* node, const std::string& oldName);
    SimNode* Find(std::string_view name) const;
    // Find for each name, none where no node is so named; a long list (a
    // selection of every node) waits on memory for several names at once.
    std::vector<SimNode*> FindEach(const std::string* names, std::size_t count) const;
    void Clear();
    void Reserve(std::size_t nodes);

private:
    struct Entry {
        SimNode* node = nullptr;  // none: free, in free_
        std::uint64_t hash = 0;   // of the folded name: a name is read only where it matches
    };
    struct Slot {
        std::uint32_t tag = 0;    // the hash's top half, told apart without the entry
        std::uint32_t entry = 0;  // its index + 1; 0: the slot is free
    };
    static Entry EntryOf(SimNode* node);
    static bool Names(const Entry& entry, std::uint64_t hash, std::string_view name);
    static std::uint32_t TagOf(std::uint64_t hash) { return std::uint32_t(hash >> 32); }
    std::size_t Home(std::uint64_t hash) const { return std::size_t(hash) & (slots_.size() - 1); }
    SimNode* FindHashed(std::string_view name, std::uint64_t hash) const;
    void Place(std::uint64_t hash, std::uint32_t entry);
    void Resize(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two of them, at most half taken
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;  // entries of nodes gone, taken again first
    std::size_t count_ = 0;
};

}  // namespace simhost
