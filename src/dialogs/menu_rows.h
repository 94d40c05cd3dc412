// A menu bar described as a table of rows in creation order: each pane
// before its entries, a sub-menu's cascade after them, so a pane shows its
// entries in table order and a cascade stands where it was created. The
// windows with a menu bar (plot window, surface view) build their tables
// through build_menu_row into their widget record.
#pragma once

#include <X11/Intrinsic.h>

namespace menu_rows {

enum class Kind { Pane, Push, Cascade, Separator, Label };

// One widget of the menu bar. parent: the word of the menu bar or pane it
// sits in (for a pane, the widget its menu shell is a child of); submenu:
// the pane a cascade opens.
struct MenuRow {
    int word;
    Kind kind;
    const char *name;
    const char *label;
    int parent;
    XtCallbackProc activate;
    int submenu;
};

constexpr MenuRow pane(int word, const char *name, int parent)
{
    return {word, Kind::Pane, name, nullptr, parent, nullptr, 0};
}
constexpr MenuRow push(int word, int in, const char *name, const char *label, XtCallbackProc activate)
{
    return {word, Kind::Push, name, label, in, activate, 0};
}
constexpr MenuRow cascade(int word, int in, const char *name, const char *label, int submenu)
{
    return {word, Kind::Cascade, name, label, in, nullptr, submenu};
}
constexpr MenuRow separator(int word, int in, const char *name)
{
    return {word, Kind::Separator, name, nullptr, in, nullptr, 0};
}
constexpr MenuRow label(int word, int in, const char *name, const char *text)
{
    return {word, Kind::Label, name, text, in, nullptr, 0};
}

// Builds one row into words[row.word], with `context` as the widget's
// context and as the client data of its activate callback. A pane is a
// pulldown in its own menu shell "<name>_shell", which is not recorded.
void build_menu_row(Widget *words, void *context, const MenuRow &row);

}  // namespace menu_rows
