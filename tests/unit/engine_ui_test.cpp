// The widget library without a GL context: layouts, percent rules, layout components, scale-9
// quads, rich-text line breaks and its XML form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/SpriteFrame.h"
#include "base/AutoreleasePool.h"
#include "renderer/Texture2D.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/LayoutComponent.h"
#include "ui/LayoutParameter.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Declared as the first local of a test, so its destructor runs after the other locals are gone.
// Clearing the current pool there drops the autoreleased widgets and textures, so nothing from one
// test is left in the pool for the next.
struct PoolDrain {
    ~PoolDrain() { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// The content-adapt switch has to go off before the size is set, so that the widget keeps the
// given size instead of one derived from its own content. The tests rely on these exact sizes in
// their arithmetic.
Widget* box(float w, float h, const std::string& name = "") {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(w, h));
    widget->setName(name);
    return widget;
}

// Only the dimensions matter here, so the pixel pointer is null with a length of 0. The creation
// reference is handed to the autorelease pool: callers must not release the result, and need a
// PoolDrain in scope.
Texture2D* texture(int w, int h) {
    auto* t = new Texture2D();
    t->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, w, h,
                    Size(static_cast<float>(w), static_cast<float>(h)));
    t->autorelease();
    return t;
}

// The bottom-left corner of a widget in its parent (whatever its anchor).
Vec2 corner(Widget* w) {
    // A position names the anchor point, so the anchor's share of the size is taken off. A 50x40
    // widget at (30, 30) with anchor (0.5, 0.5) gives (5, 10). Scale and rotation do not enter
    // into it.
    return w->getPosition() -
           Vec2(w->getAnchorPoint().x * w->getContentSize().width, w->getAnchorPoint().y * w->getContentSize().height);
}

}  // namespace

// The y axis points up while the rows stack downwards, so each expected y is the height minus what
// is already used, the top margin and the child's own height.
TEST(UiLayout, LinearVerticalStacksWithGravityAndMargins) {
    PoolDrain drain;
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200, 300));
    layout->setLayoutType(Layout::Type::VERTICAL);
    struct Row {
        LinearGravity gravity;
        Margin margin;
        Vec2 expected;  // bottom-left corner of the child
    };
    // Margins read left, top, right, bottom. The first row uses 10 + 40 = 50 points and lands at y
    // 250. The second starts from there with a margin of 5 and lands at 205, its x being 200 - 7 -
    // 50 = 143. That makes 95 points used, so the third lands at 165, centred at (200 - 50) / 2 =
    // 75.
    const std::vector<Row> rows = {
        {LinearGravity::LEFT, Margin(5, 10, 0, 0), Vec2(5, 300 - 10 - 40)},
        {LinearGravity::RIGHT, Margin(0, 5, 7, 0), Vec2(200 - 7 - 50, 300 - 50 - 5 - 40)},
        {LinearGravity::CENTER_HORIZONTAL, Margin(0, 0, 0, 0), Vec2(75, 300 - 95 - 40)},
    };
    std::vector<Widget*> children;
    for (const Row& r : rows) {
        Widget* child = box(50, 40);
        auto* p = LinearLayoutParameter::create();
        p->setGravity(r.gravity);
        p->setMargin(r.margin);
        child->setLayoutParameter(p);
        layout->addChild(child);
        children.push_back(child);
    }
    // The layout pass is run by hand, since no scene is drawn here that could trigger it.
    layout->doLayout();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Vec2 c = corner(children[i]);
        EXPECT_FLOAT_EQ(c.x, rows[i].expected.x) << "row " << i;
        EXPECT_FLOAT_EQ(c.y, rows[i].expected.y) << "row " << i;
    }
}

// The first child carries no layout parameter and so shows the defaults: no margin, and the top
// edge, 100 - 20 = 80. The second begins after it at 40 + 10 = 50 and is centred vertically at
// (100 - 20) / 2 = 40.
TEST(UiLayout, LinearHorizontalPlacesLeftToRight) {
    PoolDrain drain;
    Layout* layout = Layout::create();
    layout->setContentSize(Size(300, 100));
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    Widget* a = box(40, 20);
    Widget* b = box(60, 20);
    auto* pb = LinearLayoutParameter::create();
    pb->setMargin(Margin(10, 0, 0, 0));
    pb->setGravity(LinearGravity::CENTER_VERTICAL);
    b->setLayoutParameter(pb);
    layout->addChild(a);
    layout->addChild(b);
    layout->doLayout();
    EXPECT_FLOAT_EQ(corner(a).x, 0);
    EXPECT_FLOAT_EQ(corner(a).y, 80);  // top by default
    EXPECT_FLOAT_EQ(corner(b).x, 50);
    EXPECT_FLOAT_EQ(corner(b).y, 40);
}

// Covers three kinds of alignment in one pass: centred in the parent, placed against a named
// sibling, and pinned to a parent corner.
TEST(UiLayout, RelativeAlignsToParentAndNamedAnchors) {
    PoolDrain drain;
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200, 200));
    layout->setLayoutType(Layout::Type::RELATIVE);
    Widget* anchor = box(40, 40);
    auto* pa = RelativeLayoutParameter::create();
    pa->setAlign(RelativeAlign::CENTER_IN_PARENT);
    // The name that siblings refer to is set on the layout parameter. The widget's own name stays
    // empty here, so it plays no part in the match.
    pa->setRelativeName("anchor");
    anchor->setLayoutParameter(pa);
    Widget* below = box(20, 10);
    auto* pb = RelativeLayoutParameter::create();
    pb->setAlign(RelativeAlign::LOCATION_BELOW_LEFTALIGN);
    pb->setRelativeToWidgetName("anchor");
    pb->setMargin(Margin(0, 5, 0, 0));
    below->setLayoutParameter(pb);
    Widget* corner_ = box(30, 30);
    auto* pc = RelativeLayoutParameter::create();
    pc->setAlign(RelativeAlign::PARENT_RIGHT_BOTTOM);
    corner_->setLayoutParameter(pc);
    // The dependent one is added first: the layout resolves the anchor before it.
    layout->addChild(below);
    layout->addChild(anchor);
    layout->addChild(corner_);
    layout->doLayout();
    EXPECT_FLOAT_EQ(corner(anchor).x, 80);
    EXPECT_FLOAT_EQ(corner(anchor).y, 80);
    // The left edges line up at the anchor's 80. Downwards, the top margin of 5 and the child's
    // height of 10 come off the anchor's bottom edge, which gives 65.
    EXPECT_FLOAT_EQ(corner(below).x, 80);
    EXPECT_FLOAT_EQ(corner(below).y, 80 - 5 - 10);
    EXPECT_FLOAT_EQ(corner(corner_).x, 170);
    EXPECT_FLOAT_EQ(corner(corner_).y, 0);
}

TEST(UiLayout, PercentSizeAndPositionFollowTheParent) {
    PoolDrain drain;
    Layout* parent = Layout::create();
    parent->setContentSize(Size(200, 100));
    // The 1x1 size is a placeholder that the percent rule replaces, so a child that still measures
    // 1 would show that the rule was not applied.
    Widget* child = box(1, 1);
    child->setSizeType(Widget::SizeType::PERCENT);
    child->setSizePercent(Vec2(0.5f, 0.25f));
    child->setPositionType(Widget::PositionType::PERCENT);
    child->setPositionPercent(Vec2(0.5f, 0.5f));
    parent->addChild(child);
    const struct {
        Size parent;
        Size size;
        Vec2 position;
    } rows[] = {{Size(200, 100), Size(100, 25), Vec2(100, 50)}, {Size(400, 40), Size(200, 10), Vec2(200, 20)}};
    // No layout call is made: resizing the parent must be enough to update the child. The first
    // row repeats the size the parent already has, the second changes both sides. For 400x40 the
    // size becomes 400 * 0.5 by 40 * 0.25, that is 200x10, and the position (200, 20).
    for (const auto& r : rows) {
        parent->setContentSize(r.parent);
        EXPECT_FLOAT_EQ(child->getContentSize().width, r.size.width);
        EXPECT_FLOAT_EQ(child->getContentSize().height, r.size.height);
        EXPECT_FLOAT_EQ(child->getPosition().x, r.position.x);
        EXPECT_FLOAT_EQ(child->getPosition().y, r.position.y);
    }
}

TEST(UiLayout, LayoutComponentStretchesAndKeepsMargins) {
    PoolDrain drain;
    Node* parent = Node::create();
    parent->setContentSize(Size(300, 200));
    Widget* child = box(10, 10);
    // With a zero anchor the position is the bottom-left corner, so the expected values below need
    // no anchor term.
    child->setAnchorPoint(Vec2::ZERO);
    parent->addChild(child);
    LayoutComponent* lc = LayoutComponent::bindLayoutComponent(child);
    ASSERT_NE(lc, nullptr);
    // Binding to the right edge fixes the distance to that edge, so x is derived from the parent's
    // width: 300 - 20 - 10 = 270. The width itself stays at 10, because only the height is given
    // as a percentage.
    lc->setHorizontalEdge(LayoutComponent::HorizontalEdge::Right);
    lc->setRightMargin(20);
    lc->setPercentHeightEnabled(true);
    lc->setPercentHeight(0.5f);
    lc->refreshLayout();
    EXPECT_FLOAT_EQ(child->getContentSize().height, 100);
    EXPECT_FLOAT_EQ(child->getPosition().x, 300 - 20 - 10);
    parent->setContentSize(Size(500, 100));
    // The parent is a plain Node, and the test refreshes by hand after resizing it. The right
    // margin of 20 survives and x moves to 470, while the height drops to half of 100.
    lc->refreshLayout();
    EXPECT_FLOAT_EQ(child->getContentSize().height, 50);
    EXPECT_FLOAT_EQ(child->getPosition().x, 500 - 20 - 10);
    // Binding to a null node is answered with null.
    EXPECT_EQ(LayoutComponent::bindLayoutComponent(nullptr), nullptr);
}

TEST(UiScale9, NineQuadsFromCapInsetsAndPreferredSize) {
    PoolDrain drain;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(30, 30), Rect(0, 0, 30, 30));
    // The rect is the stretchable centre in texture points. In a 30x30 frame it leaves a border of
    // 10 on every side.
    Scale9Sprite* s9 = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    ASSERT_NE(s9, nullptr);
    // The corners keep their 10 points and the centre takes the rest. Across a width of 60 the
    // column edges are 0, 10, 50 and 60, so the middle column grows from 10 to 40 points while its
    // texture range stays between 1/3 and 2/3.
    s9->setPreferredSize(Size(60, 90));
    const auto& quads = s9->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    // Column edges in points and in texture coordinates.
    std::vector<float> xs, us;
    // Both sides of every quad are collected, so shared edges appear several times. That is
    // harmless, as the lookup below only asks whether a value is present, and it keeps the test
    // independent of the order of the quads.
    for (const auto& q : quads) {
        xs.push_back(q.bl.vertices.x);
        xs.push_back(q.br.vertices.x);
        us.push_back(q.bl.texCoords.u);
        us.push_back(q.br.texCoords.u);
    }
    // Compares with a tolerance, because values such as 1/3 have no exact float form.
    auto has = [](const std::vector<float>& v, float x) {
        for (float f : v)
            if (std::abs(f - x) < 1e-3f) return true;
        return false;
    };
    for (float x : {0.0f, 10.0f, 50.0f, 60.0f}) EXPECT_TRUE(has(xs, x)) << x;
    for (float u : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) EXPECT_TRUE(has(us, u)) << u;
    // The highest top edge stands for the full height, which must match the preferred 90.
    float maxY = 0;
    for (const auto& q : quads) maxY = std::max(maxY, q.tl.vertices.y);
    EXPECT_FLOAT_EQ(maxY, 90);
}

TEST(UiScale9, InsetsShrinkInProportionBelowTheirSum) {
    PoolDrain drain;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(30, 30), Rect(0, 0, 30, 30));
    Scale9Sprite* s9 = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    s9->setPreferredSize(Size(10, 10));
    // Starts above any real coordinate, so the minimum ends up as the right edge of the leftmost
    // column, which is the width left for the corner.
    float minRight = 1e9f;
    for (const auto& q : s9->getQuads()) minRight = std::min(minRight, q.br.vertices.x);
    // The two corners of 10 share 10 points: 5 each.
    EXPECT_NEAR(minRight, 5.0f, 1e-3f);
    // Simple rendering ignores the insets and draws the whole frame as one quad, so the count
    // falls from nine to one.
    s9->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    EXPECT_EQ(s9->getQuads().size(), 1u);
    s9->setState(Scale9Sprite::State::GRAY);
    EXPECT_EQ(s9->getState(), Scale9Sprite::State::GRAY);
}

TEST(UiHelper, Utf8SubstringsAndCapInsets) {
    // Start and length count characters, not bytes: é takes two bytes in UTF-8 and € three, yet
    // one position each.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("aéb€c", 1, 3), "éb€");
    // The largest 32-bit value as a start lies past the end and yields an empty string.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("abc", 4294967295u, 1), "");
    // As a length the same value means up to the end. Added to the start in 32 bits it would wrap,
    // 1 + 4294967295 giving 0, so the end must not be computed that way.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("abc", 1, 4294967295u), "bc");
    // A 100x100 inset rect does not fit a 20x20 texture and has to be cut back to its edges.
    const Rect r = Helper::restrictCapInsetRect(Rect(0, 0, 100, 100), Size(20, 20));
    EXPECT_LE(r.getMaxX(), 20.0f);
    EXPECT_LE(r.getMaxY(), 20.0f);
}

namespace {

// Measures with a real label, so the expectations follow the font metrics of the machine instead
// of fixed numbers. The label is autoreleased, so the calling test needs a PoolDrain.
float textWidth(const std::string& text, float size) {
    Label* l = Label::createWithSystemFont(text, "Verdana", size);
    return l->getContentSize().width;
}

// A line can consist of several nodes, so the label texts are joined per line. Nodes that are not
// labels add nothing, and a line without labels yields an empty string, which keeps the indices
// aligned with the lines.
std::vector<std::string> lineTexts(RichText* rt) {
    std::vector<std::string> out;
    for (const auto& line : rt->getLines()) {
        std::string s;
        for (Node* n : line)
            if (auto* l = dynamic_cast<Label*>(n)) s += l->getString();
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(UiRichText, BreaksWhereTheLabelsNoLongerFit) {
    PoolDrain drain;
    // The trailing space belongs to the measured text because a wrapped line keeps it, as the
    // expected lines show.
    const float width = textWidth("abcd abcd ", 20);
    struct Row {
        RichText::WrapMode mode;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        {RichText::WrapMode::WRAP_PER_WORD, "abcd abcd abcd abcd ab", {"abcd abcd ", "abcd abcd ", "ab"}},
        {RichText::WrapMode::WRAP_PER_WORD, "abcd", {"abcd"}},
    };
    for (const Row& r : rows) {
        RichText* rt = RichText::create();
        rt->ignoreContentAdaptWithSize(false);
        // The extra point keeps a line that fits exactly from being broken by rounding. Two words
        // with their spaces fit, so the 22 characters split into 10, 10 and 2.
        rt->setContentSize(Size(width + 1, 100));
        rt->setWrapMode(r.mode);
        rt->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, r.text, "Verdana", 20));
        rt->formatText();
        EXPECT_EQ(lineTexts(rt), r.lines) << r.text;
    }
    // Per character: every line fits the width, and together they hold the whole text.
    RichText* rt = RichText::create();
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize(Size(textWidth("abcd", 20) + 1, 100));
    rt->setWrapMode(RichText::WrapMode::WRAP_PER_CHAR);
    rt->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "abcdefghij", "Verdana", 20));
    rt->formatText();
    const auto lines = lineTexts(rt);
    // The width is that of four letters, and ten letters at roughly four to a line need at least
    // three lines. The exact breaks depend on the font, so they are not spelled out.
    ASSERT_GE(lines.size(), 3u);
    std::string all;
    for (const auto& l : lines) {
        EXPECT_LE(textWidth(l, 20), textWidth("abcd", 20) + 1) << l;
        all += l;
    }
    // Joining the lines must give the input back, which shows that no character is lost, doubled
    // or moved at a break.
    EXPECT_EQ(all, "abcdefghij");
    // A new line element starts a line; ignoring the size never wraps.
    RichText* free = RichText::create();
    // The size switch is left at its default here, unlike in the cases above, so there is no width
    // to wrap to and only the new line element splits the text.
    free->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "one two three four", "Verdana", 20));
    free->pushBackElement(RichElementNewLine::create(2, Color3B::WHITE, 255));
    free->pushBackElement(RichElementText::create(3, Color3B::WHITE, 255, "five", "Verdana", 20));
    free->formatText();
    EXPECT_EQ(lineTexts(free), (std::vector<std::string>{"one two three four", "five"}));
}

TEST(UiRichText, AlignmentMovesLinesWithinTheWidth) {
    PoolDrain drain;
    for (auto align : {RichText::HorizontalAlignment::LEFT, RichText::HorizontalAlignment::CENTER,
                       RichText::HorizontalAlignment::RIGHT}) {
        RichText* rt = RichText::create();
        rt->ignoreContentAdaptWithSize(false);
        rt->setContentSize(Size(300, 50));
        rt->setHorizontalAlignment(align);
        rt->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "word", "Verdana", 20));
        rt->formatText();
        // Guards the indexing below: without a line, reading its first node would be out of
        // bounds.
        ASSERT_EQ(rt->getLines().size(), 1u);
        const float x = rt->getLines()[0][0]->getPosition().x;
        const float w = textWidth("word", 20);
        // The free space is 300 - w. Left alignment puts none of it before the line, centre half
        // and right the whole. For a word 60 points wide that gives 0, 120 and 240.
        const float expected = align == RichText::HorizontalAlignment::LEFT     ? 0
                               : align == RichText::HorizontalAlignment::CENTER ? (300 - w) / 2
                                                                                : 300 - w;
        EXPECT_NEAR(x, expected, 0.5f);
    }
}

TEST(UiRichText, EachXmlTag) {
    PoolDrain drain;
    // Pairs a piece of markup with the check of the elements parsed from it, so a new tag needs
    // only one more row.
    struct Row {
        std::string xml;
        std::function<void(RichText*)> check;
    };
    // Gives null both for an index past the end and for an element that is not text.
    auto textAt = [](RichText* rt, size_t i) -> RichElementText* {
        if (i >= rt->getElements().size()) return nullptr;
        return dynamic_cast<RichElementText*>(rt->getElements().at(i));
    };
    const std::vector<Row> rows = {
        {"<font face=\"Mono\" size=\"30\" color=\"#ff0000\">x</font>",
         [&](RichText* rt) {
             auto* e = textAt(rt, 0);
             // A failed ASSERT inside a lambda leaves only that lambda, so the loop goes on with
             // the next row.
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->_fontName, "Mono");
             EXPECT_FLOAT_EQ(e->_fontSize, 30);
             EXPECT_EQ(e->getColor(), Color3B(255, 0, 0));
         }},
        {"<b>x</b>", [&](RichText* rt) { EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::BOLD_FLAG); }},
        {"<i>x</i>", [&](RichText* rt) { EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::ITALICS_FLAG); }},
        {"<u>x</u>", [&](RichText* rt) { EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::UNDERLINE_FLAG); }},
        {"<del>x</del>",
         [&](RichText* rt) { EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::STRIKETHROUGH_FLAG); }},
        {"<small>x</small><big>y</big>",
         [&](RichText* rt) {
             // No font size is given in the markup, so both sizes are derived from the default
             // one.
             EXPECT_FLOAT_EQ(textAt(rt, 0)->_fontSize, 10);
             EXPECT_FLOAT_EQ(textAt(rt, 1)->_fontSize, 14);
         }},
        {"<a href=\"https://example.org/\">x</a>",
         [&](RichText* rt) {
             EXPECT_EQ(textAt(rt, 0)->_url, "https://example.org/");
             // The link colour comes from the defaults too, as the tag names none.
             EXPECT_EQ(textAt(rt, 0)->getColor(), Color3B(0, 0, 255));
         }},
        {"a<br/>b",
         [&](RichText* rt) {
             // The break is an element of its own between the two texts, hence three. The count is
             // asserted first because the next line reads index 1.
             ASSERT_EQ(rt->getElements().size(), 3u);
             EXPECT_TRUE(rt->getElements().at(1)->equalType(RichElement::Type::NEWLINE));
         }},
        {"<img src=\"pic.png\" width=\"8\" height=\"9\"/>",
         [&](RichText* rt) {
             auto* img = dynamic_cast<RichElementImage*>(rt->getElements().at(0));
             ASSERT_NE(img, nullptr);
             EXPECT_EQ(img->_filePath, "pic.png");
             EXPECT_EQ(img->_width, 8);
             EXPECT_EQ(img->_height, 9);
         }},
        {"<outline color=\"#00ff00\" size=\"2\">x</outline>",
         [&](RichText* rt) {
             EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::OUTLINE_FLAG);
             EXPECT_EQ(textAt(rt, 0)->_outlineColor, Color3B(0, 255, 0));
             EXPECT_EQ(textAt(rt, 0)->_outlineSize, 2);
         }},
        {"<shadow color=\"#000001\" offsetWidth=\"3\" offsetHeight=\"-4\" blurRadius=\"5\">x</shadow>",
         [&](RichText* rt) {
             auto* e = textAt(rt, 0);
             EXPECT_TRUE(e->_flags & RichElementText::SHADOW_FLAG);
             EXPECT_EQ(e->_shadowColor, Color3B(0, 0, 1));
             // The negative height checks that a sign in an attribute survives the parsing.
             EXPECT_FLOAT_EQ(e->_shadowOffset.width, 3);
             EXPECT_FLOAT_EQ(e->_shadowOffset.height, -4);
             EXPECT_EQ(e->_shadowBlurRadius, 5);
         }},
        {"<glow color=\"#010203\">x</glow>",
         [&](RichText* rt) {
             EXPECT_TRUE(textAt(rt, 0)->_flags & RichElementText::GLOW_FLAG);
             // Three different channel values would reveal a swapped order, which a grey would
             // hide.
             EXPECT_EQ(textAt(rt, 0)->_glowColor, Color3B(1, 2, 3));
         }},
        {"<b><i>nested</i></b>",
         [&](RichText* rt) {
             // The mask leaves only the two bits of interest, and comparing with both of them
             // demands that the inner tag adds to the outer one instead of replacing it.
             EXPECT_EQ(textAt(rt, 0)->_flags & (RichElementText::BOLD_FLAG | RichElementText::ITALICS_FLAG),
                       static_cast<uint32_t>(RichElementText::BOLD_FLAG | RichElementText::ITALICS_FLAG));
         }},
    };
    for (const Row& r : rows) {
        RichText* rt = RichText::createWithXML(r.xml);
        ASSERT_NE(rt, nullptr) << r.xml;
        r.check(rt);
    }
}

TEST(UiRichText, MalformedXmlIsRefusedAndKeepsTheElements) {
    PoolDrain drain;
    // The cases are a tag left open, a closing tag that does not match, a bare less-than sign in
    // the text, and an attribute value without quotes.
    for (const char* bad : {"<b>open", "<font size=\"3\">x</b>", "a < b", "<a href=x>y</a>"}) {
        EXPECT_EQ(RichText::createWithXML(bad), nullptr) << bad;
        RichText* rt = RichText::create();
        // One element is present before the parse, so the count of 1 afterwards shows that a
        // refused text neither clears the list nor leaves half-parsed elements in it.
        rt->pushBackElement(RichElementNewLine::create(1, Color3B::WHITE, 255));
        EXPECT_FALSE(rt->initWithXML(bad));
        EXPECT_EQ(rt->getElements().size(), 1u);
    }
}

TEST(UiRichText, DefaultsKeysAndLinks) {
    PoolDrain drain;
    ValueMap defaults;
    // Values passed along with the markup replace the built-in defaults: the size applies to text
    // without a font tag, the bold key to link text.
    defaults[RichText::KEY_FONT_SIZE] = Value(18.0f);
    defaults[RichText::KEY_ANCHOR_TEXT_BOLD] = Value(true);
    RichText* rt = RichText::createWithXML("<a href=\"file:///etc/passwd\">x</a>", defaults);
    ASSERT_NE(rt, nullptr);
    auto* e = dynamic_cast<RichElementText*>(rt->getElements().at(0));
    EXPECT_FLOAT_EQ(e->_fontSize, 18);
    EXPECT_TRUE(e->_flags & RichElementText::BOLD_FLAG);
    // Without a handler only web links reach the opener.
    std::vector<std::string> opened;
    // The opener is static and so shared by every RichText. This one captures a local by
    // reference, which is why it is reset at the end of the test. The checks in between are
    // EXPECTs, which do not return early, so the reset is reached.
    RichText::setSystemUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    rt->openUrl("file:///etc/passwd");
    rt->openUrl("javascript:alert(1)");
    // The address is passed on unchanged, space included, and the next call shows that the scheme
    // is matched without regard to case.
    rt->openUrl("https://example.org/a b");
    rt->openUrl("HTTP://example.org/");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b", "HTTP://example.org/"}));
    // A handler takes every link.
    std::vector<std::string> handled;
    // With a handler set on the object the scheme no longer matters: a file link, dropped above,
    // is now delivered to it.
    rt->setOpenUrlHandler([&](const std::string& url) { handled.push_back(url); });
    rt->openUrl("file:///x");
    EXPECT_EQ(handled, (std::vector<std::string>{"file:///x"}));
    RichText::setSystemUrlOpener(nullptr);
}

TEST(UiLoadingBar, PercentCutsTheTextureFromItsSide) {
    PoolDrain drain;
    // The directory is a macro supplied by the build. A real image is needed because the
    // expectations are fractions of its width.
    const std::string file = std::string(TVM_DEMO_DIR) + "/res/tile.png";
    struct Row {
        LoadingBar::Direction direction;
        float percent;
        float fromFraction;  // where the shown part starts in the texture, as a fraction of its width
        float widthFraction;
    };
    // A bar filling from the left keeps the start of the texture. From the right it keeps the end:
    // 25 % of an image 40 wide starts at 30 and is 10 wide. The last two rows lie outside 0 to 100
    // and are clamped to full and empty.
    const std::vector<Row> rows = {
        {LoadingBar::Direction::LEFT, 50, 0.0f, 0.5f},
        {LoadingBar::Direction::RIGHT, 25, 0.75f, 0.25f},
        {LoadingBar::Direction::LEFT, 150, 0.0f, 1.0f},
        {LoadingBar::Direction::LEFT, -5, 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        LoadingBar* bar = LoadingBar::create(file);
        ASSERT_NE(bar, nullptr);
        // Made at 0 %: the whole image is the bar's size, nothing of it shown yet.
        const Rect full(0, 0, bar->getVirtualRendererSize().width, bar->getVirtualRendererSize().height);
        // With a width of zero the fraction checks below would hold whatever the bar did.
        ASSERT_GT(full.size.width, 0.0f);
        EXPECT_FLOAT_EQ(bar->getBarRenderer()->getTextureRect().size.width, 0.0f);
        bar->setDirection(r.direction);
        bar->setPercent(r.percent);
        EXPECT_FLOAT_EQ(bar->getPercent(), std::min(100.0f, std::max(0.0f, r.percent)));
        const Rect shown = bar->getBarRenderer()->getTextureRect();
        EXPECT_NEAR(shown.origin.x, full.origin.x + r.fromFraction * full.size.width, 1e-3f) << r.percent;
        EXPECT_NEAR(shown.size.width, r.widthFraction * full.size.width, 1e-3f) << r.percent;
    }
}

TEST(UiScrollView, JumpsAndScrollsToPercentagesAndEdges) {
    PoolDrain drain;
    ScrollView* sv = ScrollView::create();
    sv->setDirection(ScrollView::Direction::BOTH);
    sv->setContentSize(Size(100, 100));
    // The inner container exceeds the view by 200 across and 400 down, so x runs from -200 to 0
    // and y from -400 to 0. As y points up, the top is at -400 and the bottom at 0.
    sv->setInnerContainerSize(Size(300, 500));
    const struct {
        std::function<void()> move;
        Vec2 position;
    } rows[] = {
        {[&] { sv->jumpToTop(); }, Vec2(0, -400)},
        {[&] { sv->jumpToBottom(); }, Vec2(0, 0)},
        {[&] { sv->jumpToPercentVertical(50); }, Vec2(0, -200)},
        {[&] { sv->jumpToPercentHorizontal(100); }, Vec2(-200, -200)},
        {[&] { sv->jumpToPercentBothDirection(Vec2(50, 25)); }, Vec2(-100, -300)},
        {[&] { sv->jumpToTopLeft(); }, Vec2(0, -400)},
        {[&] { sv->jumpToBottomRight(); }, Vec2(-200, 0)},
    };
    // The rows share one view and depend on their order: the horizontal jump expects y to stay at
    // the -200 left by the row before it. Vertical percentages count from the top, so 25 gives
    // -400 + 100 = -300.
    for (const auto& r : rows) {
        r.move();
        EXPECT_NEAR(sv->getInnerContainerPosition().x, r.position.x, 1e-3f);
        EXPECT_NEAR(sv->getInnerContainerPosition().y, r.position.y, 1e-3f);
    }
    // A timed scroll gets there through the frames, easing out.
    sv->jumpToTop();
    sv->scrollToPercentVertical(100, 0.5f, true);
    float previous = sv->getInnerContainerPosition().y;
    // A value of -1 means that no step was recorded yet. It cannot be mistaken for a real step,
    // because y only rises on the way from -400 to 0.
    float firstStep = -1.0f, lastStep = -1.0f;
    // Forty frames last about 0.67 seconds, longer than the 0.5 of the scroll, so it must have
    // ended by then.
    for (int i = 0; i < 40; ++i) {
        sv->update(1.0f / 60.0f);
        const float y = sv->getInnerContainerPosition().y;
        if (firstStep < 0) firstStep = y - previous;
        // Frames after the arrival do not move and are skipped. Otherwise the last step would be
        // 0, and the comparison would hold even without easing.
        if (y != previous) lastStep = y - previous;
        previous = y;
    }
    EXPECT_NEAR(previous, 0.0f, 1e-3f);
    EXPECT_GT(firstStep, lastStep);
    EXPECT_FALSE(sv->isAutoScrolling());
}

TEST(UiListView, PaddingGravityAndMargins) {
    PoolDrain drain;
    ListView* list = ListView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    // The order is left, top, right, bottom. The four values differ so that a mix-up shows in the
    // positions.
    list->setPadding(5, 7, 11, 0);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(box(50, 20));
    // Horizontal space is what the padding leaves. On the right that is 200 - 11 - 50 = 139.
    // Centred, the 134 free points are halved and the left padding added, giving 72.
    const struct {
        ListView::Gravity gravity;
        float left;
    } rows[] = {{ListView::Gravity::LEFT, 5},
                {ListView::Gravity::RIGHT, 200 - 11 - 50},
                {ListView::Gravity::CENTER_HORIZONTAL, 5 + (200 - 5 - 11 - 50) / 2.0f}};
    for (const auto& r : rows) {
        list->setGravity(r.gravity);
        list->forceDoLayout();
        for (size_t i = 0; i < 3; ++i) {
            Widget* item = list->getItem(static_cast<ssize_t>(i));
            EXPECT_NEAR(corner(item).x, r.left, 1e-3f) << i;
        }
    }
    // Top to bottom: the padding above the first, the margin between.
    const float top = list->getInnerContainerSize().height;
    EXPECT_NEAR(corner(list->getItem(0)).y, top - 7 - 20, 1e-3f);
    EXPECT_NEAR(corner(list->getItem(1)).y, top - 7 - 20 - 10 - 20, 1e-3f);
    EXPECT_EQ(list->getItem(3), nullptr);
    // An index past the end is ignored, and the count stays at 3.
    list->removeItem(7);
    EXPECT_EQ(list->getItems().size(), 3u);
}

TEST(UiFocus, NextWidgetByDirection) {
    PoolDrain drain;
    HBox* row = HBox::create(Size(300, 50));
    std::vector<Widget*> cells;
    for (int i = 0; i < 3; ++i) {
        Widget* w = box(50, 50);
        w->setFocusEnabled(true);
        row->addChild(w);
        cells.push_back(w);
    }
    row->doLayout();
    // Getting the same widget back means that there is no neighbour in that direction.
    const struct {
        int from;
        Widget::FocusDirection direction;
        int to;
    } rows[] = {
        {0, Widget::FocusDirection::RIGHT, 1},
        {1, Widget::FocusDirection::RIGHT, 2},
        {2, Widget::FocusDirection::LEFT, 1},
        {0, Widget::FocusDirection::LEFT, 0},  // nothing further: it stays
    };
    for (const auto& r : rows)
        EXPECT_EQ(row->findNextFocusedWidget(r.direction, cells[static_cast<size_t>(r.from)]),
                  cells[static_cast<size_t>(r.to)])
            << r.from;
    // With looping on, going left from the first cell wraps round to the last one.
    row->setLoopFocus(true);
    EXPECT_EQ(row->findNextFocusedWidget(Widget::FocusDirection::LEFT, cells[0]), cells[2]);
    // An unchecked direction from a script is refused.
    EXPECT_EQ(row->findNextFocusedWidget(static_cast<Widget::FocusDirection>(9), cells[1]), cells[1]);
}

TEST(UiScrollView, ScrollBarsFadeAfterScrolling) {
    PoolDrain drain;
    // No scroll view is attached, so the test plays its part and calls the scroll, touch and
    // update methods itself.
    ScrollViewBar* bar = ScrollViewBar::create(nullptr, ScrollView::Direction::VERTICAL);
    ASSERT_NE(bar, nullptr);
    bar->setAutoHideTime(0.2f);
    EXPECT_EQ(bar->getShownOpacity(), 0);  // hidden until a scroll
    bar->onScrolled(Vec2::ZERO);
    EXPECT_EQ(bar->getShownOpacity(), 100);
    // Half of the hide time of 0.2 has passed, so half of the opacity is left. The next update
    // overshoots the time, and the value stops at 0 instead of going below.
    bar->update(0.1f);
    EXPECT_NEAR(bar->getShownOpacity(), 50, 1);
    bar->update(0.2f);
    EXPECT_EQ(bar->getShownOpacity(), 0);
    // Held by a touch it stays.
    bar->onScrolled(Vec2::ZERO);
    // A full second passes while the touch lasts, five times the hide time, and must not count
    // towards the fade. The fade only proceeds after the touch ends.
    bar->onTouchBegan();
    bar->update(1.0f);
    EXPECT_EQ(bar->getShownOpacity(), 100);
    bar->onTouchEnded();
    bar->update(1.0f);
    EXPECT_EQ(bar->getShownOpacity(), 0);
    // Without auto-hide it stays shown.
    bar->setAutoHideEnabled(false);
    bar->onScrolled(Vec2::ZERO);
    bar->update(1.0f);
    EXPECT_GT(bar->getShownOpacity(), 0);
}

TEST(UiPageView, TurnsToAPageAndItsIndicatorFollows) {
    PoolDrain drain;
    PageView* pv = PageView::create();
    pv->setContentSize(Size(100, 100));
    pv->setIndicatorEnabled(true);
    for (int i = 0; i < 3; ++i) {
        Layout* page = Layout::create();
        page->setContentSize(Size(100, 100));
        pv->addPage(page);
    }
    ASSERT_NE(pv->getIndicator(), nullptr);
    int turns = 0;
    // Counts the events to show that going from page 0 to page 2 is reported as one turn, with
    // none for the page passed on the way.
    pv->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
    pv->scrollToPage(2);
    // Two seconds of frames let the scroll finish. Page 2 then starts at 2 * 100, which puts the
    // container at -200.
    for (int i = 0; i < 120; ++i) pv->update(1.0f / 60.0f);
    EXPECT_EQ(pv->getCurrentPageIndex(), 2);
    EXPECT_NEAR(pv->getInnerContainerPosition().x, -200, 0.5f);
    EXPECT_EQ(pv->getIndicator()->getCurrentIndex(), 2);
    EXPECT_EQ(pv->getIndicator()->getIndexNodes().size(), 3u);
    EXPECT_EQ(turns, 1);
    // Setting the index directly needs no frames: the indicator is expected to follow at once.
    pv->setCurrentPageIndex(0);
    EXPECT_EQ(pv->getIndicator()->getCurrentIndex(), 0);
    pv->scrollToPage(9);  // no such page: nothing moves
    for (int i = 0; i < 10; ++i) pv->update(1.0f / 60.0f);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
}
