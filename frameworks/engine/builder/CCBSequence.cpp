/*
 * Makes sequences and their key channels as autoreleased objects. A sequence holds one reference
 * to each of its two channels, taken when the channel is set and given back when it is replaced or
 * the sequence dies.
 */
#include "builder/CCBSequence.h"

namespace builder {

CCBSequenceProperty* CCBSequenceProperty::create() {
    auto* p = new CCBSequenceProperty();
    p->autorelease();
    return p;
}

CCBSequence* CCBSequence::create() {
    auto* s = new CCBSequence();
    s->autorelease();
    return s;
}

CCBSequence::~CCBSequence() {
    if (_callbackChannel) _callbackChannel->release();
    if (_soundChannel) _soundChannel->release();
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) {
    // Retained before the old one is released, so that setting the same channel again cannot free
    // it.
    if (channel) channel->retain();
    if (_callbackChannel) _callbackChannel->release();
    _callbackChannel = channel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (_soundChannel) _soundChannel->release();
    _soundChannel = channel;
}

}  // namespace builder
