#pragma once
// The build of a template: its state and command lists (.iod) and their enumerations (.h).

#include <string>

class CPrefixDoc;
class ITemplate;

// Writes base + ".iod" and base + ".h" (the directory is made when missing): 0, or 1 when a file
// could not be written (reported; an .iod written before stays).
int WriteTemplateFiles(const ITemplate& tmpl, const std::string& prefix, const std::string& basePath);

// The build of a template document under its output base path: 0, or 1.
int BuildTemplateDoc(CPrefixDoc& doc);
