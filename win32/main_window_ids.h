// The ids the Win32 main window gives its controls, menu items and own
// messages, which its building and its input handling share.
#pragma once

#include <windows.h>

#include "window/main_menu.h"
#include "window/main_window_model.h"

namespace main_window_ids {

// An edit's id is its field's (EditId); a menu item's is its command's
// (MenuId).
inline constexpr int kFirstEditId = 201;
constexpr int EditId(Field field) { return kFirstEditId + static_cast<int>(field); }
inline constexpr int BrowseBtnId = EditId(Field::Clipfield) + 1;

inline constexpr int kFirstMenuId = 101;
constexpr int MenuId(MenuCommand command) { return kFirstMenuId + static_cast<int>(command); }
constexpr MenuCommand CommandOf(int menuId) { return static_cast<MenuCommand>(menuId - kFirstMenuId); }
constexpr bool IsMenuId(int id) { return id >= MenuId(MenuCommand::Open) && id <= MenuId(MenuCommand::About); }

// The window has become active; handled from the message loop, not inside
// the activation itself.
inline constexpr UINT kActivated = WM_APP + 1;

}  // namespace main_window_ids
