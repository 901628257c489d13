/*
 * Declares the item classes a menu works with through the virtual calls selected(), unselected(),
 * activate() and setEnabled(). The base class holds the flags and the callback, and subclasses
 * override those calls to change their look before or after passing them on. An item has to go
 * through an init method, as the create() functions arrange, because it starts out disabled. The
 * visuals are child nodes, and the raw pointers to them mark which child plays which part.
 */
#pragma once
#include <functional>
#include <string>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class Label;
class SpriteFrame;

using ccMenuCallback = std::function<void(Ref*)>;

// An item of a menu: it can be selected, enabled, and activated, which calls its callback.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);

    // Leaves the item disabled and without a callback until an init method runs.
    MenuItem() = default;
    ~MenuItem() override = default;
    bool initWithCallback(const ccMenuCallback& callback);

    Rect rect() const;
    // Does nothing while the item is disabled; otherwise it runs the callback with the item as its
    // argument.
    virtual void activate();
    // The base only records the state. Overrides must call it, or isSelected() would not follow.
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value) { _enabled = value; }
    virtual bool isSelected() const { return _selected; }
    // May be called from inside the callback itself, since activate() runs a copy.
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    // Refers to the member itself, so a later setCallback() changes what the reference shows.
    const ccMenuCallback& getCallback() const { return _callback; }
    std::string getDescription() const override;

protected:
    bool _selected = false;
    // Set by initWithCallback(); until then activate() does nothing.
    bool _enabled = false;
    ccMenuCallback _callback;
};

// An item showing a label node (any node with a string).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    static MenuItemLabel* create(Node* label);

    MenuItemLabel() = default;
    ~MenuItemLabel() override = default;
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    void setString(const std::string& label);
    // Empty when the label is missing or is neither a Label nor a LabelAtlas.
    std::string getString() const;
    const Color3B& getDisabledColor() const { return _disabledColor; }
    // Stored for the next time the item is disabled; a label already showing the disabled colour
    // keeps the old one.
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    Node* getLabel() const { return _label; }
    // Replaces and removes the current label; null just removes it.
    void setLabel(Node* node);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // The label's colour at the moment of disabling, put back on enabling.
    Color3B _colorBackup;
    // The scale from before the selected item was enlarged.
    float _originalScale = 1.0f;
    Color3B _disabledColor = Color3B(126, 126, 126);
    Node* _label = nullptr;  // a child
};

// A label item whose text is drawn from a character map file. Creation needs a non-empty text and
// a map that LabelAtlas accepts.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap);
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap, const ccMenuCallback& callback);
    MenuItemAtlasFont() = default;
    bool initWithString(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                        char startCharMap, const ccMenuCallback& callback);
};

// A label item in a system font. The static setters change the defaults for items made later,
// while those ending in Obj change this one item and its label.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create();
    static MenuItemFont* create(const std::string& value);
    static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);
    // Defaults for new font items.
    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    MenuItemFont() = default;
    ~MenuItemFont() override = default;
    bool initWithString(const std::string& value, const ccMenuCallback& callback);

    // Zero and negative sizes are refused, and the present size stays.
    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    int _fontSize = 0;
    std::string _fontName;
};

// An item showing one of three images: normal, selected and disabled.
class MenuItemSprite : public MenuItem {
public:
    // Passing nullptr as the third argument picks this overload, because a conversion to a pointer
    // ranks above one to std::function.
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    MenuItemSprite() = default;
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    // Also resizes the item to the new image; the selected and disabled setters do not.
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Run after an image is replaced or the enabled flag changes, so an override must cope with
    // null images.
    virtual void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    // Null means that the state has no image of its own.
    Node* _normalImage = nullptr;  // children
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A sprite item that makes its own sprites from file paths or sprite frames. An empty path leaves
// that image out.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);

    MenuItemImage() = default;
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

// An item that switches between sub-items each time it is activated.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

    MenuItemToggle() = default;
    ~MenuItemToggle() override;
    bool initWithItem(MenuItem* item);
    bool initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

    void addSubItem(MenuItem* item);
    // Null while no item has been selected, as in an empty toggle.
    MenuItem* getSelectedItem();
    // UINT32_MAX after an init with no items, so check it against the list before using it as an
    // index.
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // An index outside the items is refused.
    void setSelectedIndex(unsigned int index);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    void setSubItems(const Vector<MenuItem*>& items);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool var) override;
    void cleanup() override;

protected:
    unsigned int _selectedIndex = 0;
    MenuItem* _selectedItem = nullptr;  // a child
    // All the sub-items, shown or not; only the selected one is a child of the toggle.
    Vector<MenuItem*> _subItems;
};

}  // namespace engine
