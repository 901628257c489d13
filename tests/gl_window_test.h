#pragma once
// A GoogleTest base for suites drawing with GL: one small hidden window (and its context) for the
// whole suite, closed before the process ends together with what GL held; tests skip when no
// window can be made (no display).
#include <gtest/gtest.h>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/GLContext.h"
#include "platform/desktop/GLViewImpl.h"

namespace gltest {

inline engine::GLViewImpl* openView(const char* title = "gl tests") {
    engine::GLViewImpl* view =
        engine::GLViewImpl::createWithRect(title, engine::Rect(0, 0, 64, 48), 1.0f, false, false);
    if (view) engine::Director::getInstance()->setOpenGLView(view);
    return view;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_view = openView(); }
    static void TearDownTestSuite() {
        engine::Director::getInstance()->setOpenGLView(nullptr);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        s_view = nullptr;
    }
    void SetUp() override {
        if (!s_view) GTEST_SKIP() << "no GL window (no display?)";
        ASSERT_TRUE(engine::GLContext::isCurrent());
    }
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
    static inline engine::GLViewImpl* s_view = nullptr;
};

}  // namespace gltest
