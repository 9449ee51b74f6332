#pragma once
// Text of a workbook sheet's section node, whether the section is an
// attribute (the current form) or a child element (old files).

#include <QString>
#include <pugixml.hpp>

// An element: its text content (all descendant texts joined); when that is
// empty, its own value. An attribute: its value.
QString XMLNodeText(const pugi::xml_node& ANode);
QString XMLNodeText(const pugi::xml_attribute& AAttribute);
