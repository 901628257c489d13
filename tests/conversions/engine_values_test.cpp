// Engine value types and text helpers.
#include <gtest/gtest.h>
