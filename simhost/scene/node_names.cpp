/*
 * Finds nodes by name, ignoring ASCII case, through an open hash table whose slots point into a
 * list of entries. Add files a node under the hash of its current name; Remove and Renamed take
 * that entry out and close the gap it leaves in the table. Find and FindEach both end in
 * FindHashed, which settles ties between nodes of one name. Entries keep only the node's pointer
 * and hash and read the name from the node, so a node has to be taken out before it is destroyed.
 */
#include "node_names.h"

#include <algorithm>

#include "scene_node.h"

namespace simhost {

std::string FoldNodeName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

bool SameNodeName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

namespace {

// FNV-1a of the folded name, its bits then spread (splitmix64's finish) so
// that the low ones, which pick the slot, depend on every character.
std::uint64_t FoldedNameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        // Folds exactly as SameNodeName does; if the two differed, names that count as equal could
        // start at different slots and be missed.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

}  // namespace

NodeNameIndex::Entry NodeNameIndex::EntryOf(SimNode* node) {
    Entry entry;
    const std::string& name = node->Name();
    entry.hash = FoldedNameHash(name);
    entry.node = node;
    return entry;
}

// Whether the entry's node is named `name` by the rule of FoldNodeName.
bool NodeNameIndex::Names(const Entry& entry, std::uint64_t hash, std::string_view name) {
    return entry.hash == hash && SameNodeName(entry.node->Name(), name);
}

void NodeNameIndex::Add(SimNode* node) {
    // Keeps the table at most half taken, so that every probe loop meets a free slot and ends.
    // With 16 slots the eighth node still fits (2 * 8 = 16); the ninth doubles the table to 32.
    if (2 * (count_ + 1) > slots_.size()) Resize(std::max<std::size_t>(16, 2 * slots_.size()));
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        entries_[index] = EntryOf(node);
    } else {
        index = std::uint32_t(entries_.size());
        entries_.push_back(EntryOf(node));
    }
    Place(entries_[index].hash, index + 1);
    ++count_;
}

void NodeNameIndex::Place(std::uint64_t hash, std::uint32_t entry) {
    std::size_t i = Home(hash);
    while (slots_[i].entry) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = {TagOf(hash), entry};
}

// The count must be a power of two, since Home masks with it. Slots are rebuilt from the stored
// hashes, so no node is read.
void NodeNameIndex::Resize(std::size_t slots) {
    slots_.assign(slots, Slot());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node) Place(entries_[i].hash, std::uint32_t(i + 1));
}

void NodeNameIndex::Remove(SimNode* node) { Renamed(node, node->Name()); }

// Only takes the entry out, looking from the old name's hash because the entry was filed there;
// Add is what files a node under its current name.
void NodeNameIndex::Renamed(SimNode* node, const std::string& oldName) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    // Matches by node, not by name, since several nodes may share one name.
    std::size_t i = Home(FoldedNameHash(oldName));
    while (slots_[i].entry && entries_[slots_[i].entry - 1].node != node) i = (i + 1) & mask;
    if (!slots_[i].entry) return;
    const std::uint32_t gone = slots_[i].entry - 1;
    // The entry is blanked in place, not erased, so that the indexes held by other slots stay
    // right and Resize skips it.
    entries_[gone] = Entry();
    free_.push_back(gone);
    // The slots after it that could not have their own place move up into
    // the gap, so that no run of taken slots is broken.
    for (std::size_t j = (i + 1) & mask; slots_[j].entry; j = (j + 1) & mask) {
        const std::size_t home = Home(entries_[slots_[j].entry - 1].hash);
        // An entry may move only if its home is not between the gap and itself, counted around the
        // table's end. With the gap at 5 and j at 7, homes 6 and 7 stay while 5 or 4 moves; with
        // 16 slots, the gap at 14 and j at 1, homes 15, 0 and 1 stay.
        const bool homeInGap = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (homeInGap) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot();
    --count_;
}

SimNode* NodeNameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    return FindHashed(name, FoldedNameHash(name));
}

std::vector<SimNode*> NodeNameIndex::FindEach(const std::string* names, std::size_t count) const {
    std::vector<SimNode*> found(count, nullptr);
    if (slots_.empty()) return found;
    // Hashes of the names ahead, in a ring as deep as the fetches in flight.
    constexpr std::size_t Ahead = 32;
    std::uint64_t hashes[Ahead];
    const auto fetch = [&](std::size_t i) {
        hashes[i % Ahead] = FoldedNameHash(names[i]);
        __builtin_prefetch(&slots_[Home(hashes[i % Ahead])]);
    };
    for (std::size_t i = 0; i < std::min(count, Ahead); ++i) fetch(i);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t hash = hashes[i % Ahead];
        // Overwrites the ring place just read, as i + 32 falls on the same one, so the hash has to
        // be copied out first.
        if (i + Ahead < count) fetch(i + Ahead);
        found[i] = FindHashed(names[i], hash);
    }
    return found;
}

SimNode* NodeNameIndex::FindHashed(std::string_view name, std::uint64_t hash) const {
    // One node of the name is the one, whatever its case; of several, the
    // one of exactly that name, else the earliest made.
    SimNode* first = nullptr;
    SimNode* exact = nullptr;
    SimNode* earliest = nullptr;
    auto consider = [&](SimNode* node) {
        if (node->Name() == name && (!exact || node->Serial() < exact->Serial())) exact = node;
        if (!earliest || node->Serial() < earliest->Serial()) earliest = node;
    };
    const std::uint32_t tag = TagOf(hash);
    int found = 0;
    for (std::size_t i = Home(hash); slots_[i].entry; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].tag != tag) continue;
        const Entry& entry = entries_[slots_[i].entry - 1];
        if (!Names(entry, hash, name)) continue;
        if (++found == 1) {
            first = entry.node;
            continue;
        }
        // The first match is weighed only once a second turns up. If Box was made before box, BOX
        // finds Box, and box finds the node of exactly that name.
        if (found == 2) consider(first);
        consider(entry.node);
    }
    if (found <= 1) return first;
    return exact ? exact : earliest;
}

void NodeNameIndex::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot());
    entries_.clear();
    free_.clear();
    count_ = 0;
}

void NodeNameIndex::Reserve(std::size_t nodes) {
    // For 100 nodes this gives 256 slots, the first doubling of 16 that reaches 200.
    std::size_t slots = 16;
    while (slots < 2 * nodes) slots *= 2;
    if (slots > slots_.size()) Resize(slots);
    entries_.reserve(nodes);
}

}  // namespace simhost
