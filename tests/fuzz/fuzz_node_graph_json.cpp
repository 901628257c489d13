// Node-graph files on any text: the reader builds the graph or refuses it (no root), and the graph
// it builds has its document's manager, sequences that run, keyed properties that play over some
// frames and callback and sound channels read from the same text. A graph that names itself as a
// nested file does not multiply without end, and nothing reads outside its data.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "2d/Director.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "builder/CCBReader.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratch();
    if (size > 1 << 20) return 0;
    static bool once = [] {
        // No sound device in a fuzz run: sound keys are heard by nobody.
        builder::CCBAnimationManager::setDefaultSoundPlayer([](const std::string&, float, float, float) {});
        return true;
    }();
    (void)once;
    // The graph, and the same text under a second name that a "File" node may name.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir + "graph.json", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(dir + "nested.json", std::ios::binary | std::ios::trunc) << text;

    auto* director = engine::Director::getInstance();
    {
        auto* owner = engine::Node::create();
        owner->retain();
        auto* reader = new builder::CCBReader(builder::NodeLoaderLibrary::getInstance());
        reader->setCCBRootPath(dir.c_str());
        engine::Node* root = reader->readNodeGraphFromFile("graph.json", owner, engine::Size(320, 240));
        if (root) {
            root->retain();
            builder::CCBAnimationManager* manager = reader->getAnimationManager();
            fuzz::check(manager != nullptr && manager->getRootNode() == root, "a graph without its manager");
            root->onEnter();
            for (builder::CCBSequence* seq : manager->getSequences()) {
                manager->runAnimationsForSequenceIdTweenDuration(seq->getSequenceId(), 0.1f);
                for (int i = 0; i < 4; ++i) director->mainLoop(0.25f);
                reader->readCallbackKeyframesForSeq(seq);
                reader->readSoundKeyframesForSeq(seq);
            }
            manager->runAnimationsForSequenceNamed("");
            manager->runAnimationsForSequenceIdTweenDuration(-1, 0);
            director->mainLoop(0.25f);
            for (int i = 0; i < 3; ++i) reader->readUTF8();
            root->onExit();
            root->release();
        }
        reader->release();
        owner->release();
    }
    director->mainLoop(0.25f);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
