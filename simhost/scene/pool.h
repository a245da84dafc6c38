#pragma once

// Blocks that a scene makes its nodes and objects in. A scene of a million
// nodes would otherwise pay the heap's own bookkeeping on each of them.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace simhost {

// A thing made in a Pool, held by one owner that may move it about: the
// pool ends its life when the pool goes.
struct PoolEnds {
    template <typename T>
    void operator()(T*) const {}
};
template <typename T>
using Pooled = std::unique_ptr<T, PoolEnds>;

// Things of one type, made one after another in blocks that grow to a few
// thousand things each, and ended all together when the pool goes: a scene
// keeps every node and object it made (its deleted nodes too, for pointers
// held to them) until it goes itself.
template <typename T>
class Pool {
public:
    Pool() = default;
    Pool(Pool&&) noexcept = default;
    Pool& operator=(Pool&& other) noexcept {
        if (this != &other) {
            EndAll();
            blocks_ = std::move(other.blocks_);
            other.blocks_.clear();
        }
        return *this;
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() { EndAll(); }

    template <typename... Args>
    Pooled<T> Make(Args&&... args) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().room) Grow();
        Block& block = blocks_.back();
        T* thing = new (block.bytes.get() + block.used * sizeof(T)) T(std::forward<Args>(args)...);
        ++block.used;
        return Pooled<T>(thing);
    }
    // Each thing made, oldest first.
    template <typename Visit>
    void ForEach(Visit visit) {
        for (Block& block : blocks_)
            for (std::size_t i = 0; i < block.used; ++i) visit(*At(block, i));
    }
    // The things of `other` become this pool's; `other` is left empty.
    void Take(Pool&& other) {
        // The last block stays the one to make in: theirs go before it.
        blocks_.insert(blocks_.begin(), std::make_move_iterator(other.blocks_.begin()),
                       std::make_move_iterator(other.blocks_.end()));
        other.blocks_.clear();
    }

private:
    struct Free {
        void operator()(std::byte* bytes) const { ::operator delete(bytes, std::align_val_t(alignof(T))); }
    };
    struct Block {
        std::unique_ptr<std::byte[], Free> bytes;
        std::size_t room = 0, used = 0;
    };
    static T* At(Block& block, std::size_t i) { return std::launder(reinterpret_cast<T*>(block.bytes.get() + i * sizeof(T))); }
    void Grow() {
        const std::size_t room = std::min<std::size_t>(blocks_.empty() ? 16 : 2 * blocks_.back().room, 4096);
        Block block;
        block.bytes.reset(static_cast<std::byte*>(::operator new(room * sizeof(T), std::align_val_t(alignof(T)))));
        block.room = room;
        blocks_.push_back(std::move(block));
    }
    void EndAll() {
        for (Block& block : blocks_)
            for (std::size_t i = 0; i < block.used; ++i) At(block, i)->~T();
        blocks_.clear();
    }

    std::vector<Block> blocks_;
};

}  // namespace simhost
