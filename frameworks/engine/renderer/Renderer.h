#pragma once
#include "base/Ref.h"

namespace engine {

// The renderer that draw and visit pass along. Headless: it only counts what it was given.
class Renderer : public Ref {
public:
    Renderer() = default;
    ~Renderer() override = default;
    void clear() { _drawnBatches = 0; }
    void render() {}
    void addCommand() { ++_drawnBatches; }
    unsigned int getDrawnBatches() const { return _drawnBatches; }

private:
    unsigned int _drawnBatches = 0;
};

}  // namespace engine
