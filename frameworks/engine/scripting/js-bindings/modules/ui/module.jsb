# The widget module: the engine's widget library on the script namespace ccui.
module ui
    namespace ccui
    prefix js_engine_ui_
    source jsb_engine_ui_auto
    register_all jsb_engine_ui_auto_register_module
    include engine.h jsb_ui_includes.h jsb_ui_natives.h
    using engine::ui engine
    units 4
    # Registration order: every parent before its children.
    order
        Widget Layout RelativeBox AbstractCheckButton CheckBox TextAtlas TextBMFont LoadingBar
        TextField RichText Scale9Sprite RichElement RichElementCustomNode VBox Slider RadioButtonGroup
        TabControl ScrollView ListView TabHeader RichElementNewLine LayoutComponent Button LayoutParameter
        LinearLayoutParameter RadioButton ImageView ScrollViewBar HBox RichElementText PageView Helper
        EditBox Text RichElementImage RelativeLayoutParameter UICCTextField
    end
