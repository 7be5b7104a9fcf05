// Texts of the program that every front end shows the same way.
#pragma once

#include <string>

#include "window/build_settings.h"

// The main window's caption, and the caption of the box that reports a
// failure no handler caught, is the product's name.
inline std::string ApplicationTitle() { return ProductName; }

// The text of that box when the failure carries no text of its own.
inline constexpr char UnknownErrorText[] = "An unknown error occurred.";

inline constexpr char OpenDialogTitle[] = "Open existing file";

// The main window's frames, which also name their edits to screen readers,
// and the button in the first of them.
inline constexpr char FileFieldCaption[] = "Filename";
inline constexpr char Md5sumCaption[] = "MD5 Sum";
inline constexpr char Sha1Caption[] = "SHA-1";
inline constexpr char ClipfieldCaption[] = "Clipboard";
inline constexpr char BrowseBtnCaption[] = "&Browse";

// The About window.
inline std::string AboutWindowTitle() { return std::string("About ") + ProductName; }
inline constexpr char AboutCloseCaption[] = "Close";
inline std::string MakerText() { return std::string(MakerName) + "\r\nWritten by " + AuthorName; }

// The product's name, " v" and its version.
inline std::string AboutTitleText() { return std::string(ProductName) + " v" + ProgramVersion; }

inline std::string ProjectPageAddress() { return ProjectPage; }
