#pragma once
// "Generate template..." of a machine's views: a new template document, in its own window, made of
// a generic machine's states and commands.

class CDocTemplate;
class CFsmDoc;
class CTemplateDoc;

// The document template that makes template documents (installed by the application; not owned).
void SetTemplateDocTemplate(CDocTemplate* pTemplate);
CDocTemplate* TemplateDocTemplate();

// Opens a new template document, fills it from the machine, marks it modified and numbers its
// names anew; all views of the machine and of the new document are updated. Null when the
// machine is not generic or no template document could be made.
CTemplateDoc* GenerateTemplate(CFsmDoc& machine);
