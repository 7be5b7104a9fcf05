// Texts of the program that every window of it shows the same way.
#pragma once

// The program's name: the main window's caption, and the caption of the box
// that reports a failure no handler caught.
inline constexpr char ApplicationTitle[] = "Ulvo MD5";
