// Texts of the program that every front end shows the same way.
#pragma once

#include <string>

#include "window/build_settings.h"

// The program's name: the main window's caption, and the caption of the box
// that reports a failure no handler caught.
inline constexpr char ApplicationTitle[] = "Ulvo MD5";

inline constexpr char OpenDialogTitle[] = "Open existing file";

// The About window.
inline constexpr char AboutWindowTitle[] = "About Ulvo MD5";
inline constexpr char MakerText[] = "Pellorin Software\r\nWritten by Tavrel";

// "Ulvo MD5 v" and the product version.
inline std::string AboutTitleText() { return std::string("Ulvo MD5 v") + ProgramVersion; }

inline std::string ProjectPageAddress() { return ProjectPage; }
