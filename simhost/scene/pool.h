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

// What owns a thing made in a Pool: it ends the thing's life, and the
// pool's blocks give the memory back when the pool goes.
struct DestroyOnly {
    template <typename T>
    void operator()(T* thing) const {
        thing->~T();
    }
};
template <typename T>
using Pooled = std::unique_ptr<T, DestroyOnly>;

// Things of one type, made one after another in blocks that grow to a few
// thousand things each. Nothing is given back before the pool goes, as a
// scene keeps its deleted nodes for pointers held to them. Its owner must
// end the lives of the things (their Pooled owners) before the pool goes.
template <typename T>
class Pool {
public:
    Pool() = default;
    Pool(Pool&&) noexcept = default;
    Pool& operator=(Pool&&) noexcept = default;

    template <typename... Args>
    Pooled<T> Make(Args&&... args) {
        if (used_ == room_) Grow();
        T* thing = new (blocks_.back().get() + used_ * sizeof(T)) T(std::forward<Args>(args)...);
        ++used_;
        return Pooled<T>(thing);
    }
    // The blocks of `other` become this pool's too; `other` is left empty.
    void Take(Pool&& other) {
        if (other.blocks_.empty()) return;
        // Ours stays the block to make in while it has room: theirs go before it.
        blocks_.insert(blocks_.begin(), std::make_move_iterator(other.blocks_.begin()),
                       std::make_move_iterator(other.blocks_.end()));
        if (room_ == 0) {
            room_ = other.room_;
            used_ = other.used_;
        }
        other.blocks_.clear();
        other.room_ = other.used_ = 0;
    }

private:
    struct Block {
        void operator()(std::byte* bytes) const { ::operator delete(bytes, std::align_val_t(alignof(T))); }
    };
    void Grow() {
        room_ = std::min<std::size_t>(room_ ? 2 * room_ : 16, 4096);
        blocks_.emplace_back(static_cast<std::byte*>(::operator new(room_ * sizeof(T), std::align_val_t(alignof(T)))));
        used_ = 0;
    }

    std::vector<std::unique_ptr<std::byte[], Block>> blocks_;
    std::size_t room_ = 0, used_ = 0;  // of the last block
};

}  // namespace simhost
