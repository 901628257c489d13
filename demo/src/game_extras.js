// Parts of the demo game that use modules the game may not have yet: each switches on when its
// module is there and otherwise adds nothing.
var GameExtras = (function () {
    function titleItems() {
        return [];
    }
    function decorateTitle(scene) {}
    function decoratePlay(scene) {}
    return {titleItems: titleItems, decorateTitle: decorateTitle, decoratePlay: decoratePlay};
})();
