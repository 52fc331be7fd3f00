// SPDX-License-Identifier: MIT
#pragma once
// The files every exported site carries besides its pages: the stylesheet and the search
// script, the same for every help file.

#include <string_view>

namespace exporter {

// style.css: the viewer's colours (a cyan page, black text, the selected link light cyan on the
// page's cyan), monospaced text that keeps its columns.
std::string_view SiteStylesheet();

// search.js: the search box of every page. Plain JavaScript without a framework. It loads the
// index (search-index.js, beside it) only when the box is first used, builds its results with
// DOM calls and text nodes only, so nothing of the index is ever parsed as markup, and makes
// no request beyond that one file of the site.
std::string_view SiteSearchScript();

}  // namespace exporter
