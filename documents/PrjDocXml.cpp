// The project's XML: its name and description, the objects of every type and each machine and unit
// with its whole content.

#include "documents/PrjDoc.h"

#include "documents/XmlSupport.h"
#include "model/support/PathOps.h"
#include "model/xml/XMLWriter.h"

namespace {

// The part of the directory below base, without its trailing '/'; both end with '/'.
std::string Below(const std::string& dir, const std::string& base) {
    std::string rest = dir.substr(base.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return rest;
}

// The graphics directory as the XML file's directory sees it.
std::string RelativeGraphicsDir(const std::string& setting, const std::string& xmlDir,
                                const std::string& graphicsDir) {
    if (!setting.empty() && setting.front() == '/')
        return setting;
    if (graphicsDir.compare(0, xmlDir.size(), xmlDir) == 0)
        return Below(graphicsDir, xmlDir);
    std::size_t common = 0;
    for (std::size_t i = 0; i < xmlDir.size() && i < graphicsDir.size() && xmlDir[i] == graphicsDir[i]; ++i)
        if (xmlDir[i] == '/')
            common = i + 1;
    std::string relative;
    for (std::size_t i = common; i < xmlDir.size(); ++i)
        if (xmlDir[i] == '/')
            relative += "../";
    return relative + Below(graphicsDir, graphicsDir.substr(0, common));
}

} // namespace

void CPrjDoc::WriteXml(CXMLWriter& writer) {
    const CCurrentPrjDocScope current(this);
    WriteXmlFrameHead(writer);
    writer.StartElement("vfsmml");
    writer.AddAttribute("project", "true");
    const std::string title = m_strProjectFile;
    const std::size_t dot = title.rfind('.');
    writer.Element("Name", dot == std::string::npos ? title : title.substr(0, dot));
    writer.WriteLine("");

    writer.StartElement("Description");
    if (!m_strLink.empty())
        writer.AddAttribute("link", m_strLink);
    const std::string picture =
        dot == std::string::npos ? title + ".jpg" : title.substr(0, title.size() - 3) + "jpg";
    const std::string xmlDir = GetDirectoryOf(GetXmlDir(m_strProjectDir + m_strProjectFile)) + "/";
    std::string graphics = RelativeGraphicsDir(m_strGraphicsDir, xmlDir, GetGraphicsDir());
    writer.AddAttribute("image", (graphics.empty() ? std::string() : graphics + "/") + "System " + picture);
    if (!m_strDescription.empty())
        writer.WriteCData(m_strDescription);
    writer.EndElement();

    auto section = [&writer](const char* rule, const char* heading) {
        writer.WriteLine("");
        writer.Comment(rule);
        writer.Comment(heading);
        writer.Comment(rule);
        writer.WriteLine("");
    };
    section("===========================", "Predefined VFSM definitions");
    m_types.WriteXml(writer);
    section("================", "VFSM definitions");
    m_fsmTypes.WriteXml(writer);
    section("================", "UNIT definitions");
    m_unitTypes.WriteXml(writer);
}
