#pragma once

#include <vector>

#include "line_batch.h"

namespace simhost {

// Batches drawn in the order they were first asked for.
class Batches {
public:
    LineBatch& For(COLORREF colour, int width) {
        for (LineBatch& batch : batches_)
            if (batch.Takes(colour, width)) return batch;
        batches_.emplace_back(colour, width);
        return batches_.back();
    }
    void Draw(HDC dc) const {
        for (const LineBatch& batch : batches_) batch.Draw(dc);
    }

private:
    std::vector<LineBatch> batches_;
};

}  // namespace simhost
