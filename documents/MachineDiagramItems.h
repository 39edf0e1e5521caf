#pragma once
// The machine diagram's items: a box per VFSM or UNIT object (CGraphVfsm), the signal connections
// between boxes with their ports and routes (CVfsmConn), one label per connection (CVfsmLabel), the
// key of a connection (CConnDesc), and the records that the project file keeps of them. Coordinates
// are tenths of a millimetre, y downward. The project creates the items; the removal operations
// delete the connections they drop.

#include "model/messages/ObjRef.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CGenericDict;
class CGenericElement;
class CGraphVfsm;
class CVfsmConn;
class CVfsmDrawSet;
class CVfsmLabel;

// The range of the machine diagram's coordinates: far inside int, so that a box, its ports, its
// label and the routes between boxes are computed without overflow whatever a file holds.
namespace machine_diagram {
constexpr LONG kCoordLimit = 1 << 28;
LONG ClampCoord(std::int64_t value);
// Each coordinate kept in the range, with non-negative width and height.
CRect NormalisedRect(const CRect& rect);
} // namespace machine_diagram

// Signal kinds, as bits.
enum : int {
    SIGNAL_COMMANDS = 1,
    SIGNAL_MACHINE_REFS = 2,
    SIGNAL_SHARED_OBJECTS = 4,
};

// The key of a connection: the references of its source and target objects; 0 for no source box (an
// external input) or an object that no longer exists.
struct CConnDesc {
    DWORD m_from = CObjRef::kNull;
    DWORD m_to = CObjRef::kNull;

    CConnDesc() = default;
    CConnDesc(DWORD from, DWORD to) : m_from(from), m_to(to) {}
    CConnDesc(const CGraphVfsm* pFrom, const CGraphVfsm* pTo);
    CConnDesc Reversed() const { return {m_to, m_from}; }
    friend bool operator==(const CConnDesc&, const CConnDesc&) = default;
    friend bool operator<(const CConnDesc& a, const CConnDesc& b) {
        return a.m_from != b.m_from ? a.m_from < b.m_from : a.m_to < b.m_to;
    }
};

class CVfsmConn : public CObject {
    DECLARE_STORABLE_CLASS(CVfsmConn)
public:
    CVfsmConn() = default;
    // Copies only the key, the two offsets and the label.
    CVfsmConn(const CVfsmConn& other);
    CVfsmConn& operator=(const CVfsmConn& other);

    // from, to, first offset, second offset; the key is taken from the end boxes first.
    void Serialize(CArchive& ar) override;

    CConnDesc GetDesc() const;
    // Same ends, points, external flag, counts, offsets and label.
    std::unique_ptr<CVfsmConn> Clone() const;
    // Moves both points of an external input, else the ends whose boxes are selected.
    void Offset(LONG dx, LONG dy);

    int GetSignalKinds() const;
    void AddSignalKind(int kind);
    void RemoveSignalKind(int kind);
    void ClearSignalKind(int kind);

    // 2, 4 or 6 points; extent receives only a top and a bottom. Clamps the offsets it uses, and keeps
    // them clamped.
    int GetRoute(CPoint* points, CRect* extent);
    CPoint GetDefaultLabelPos() const { return {m_end.x, m_end.y - 30}; }
    // The signal references of an external input; none for any other connection.
    int GetSignalIds(std::vector<DWORD>& out) const;

    // Drawing (MachineDiagramDraw.cpp). Draw unites the route's extent, which starts as *extent,
    // into *extent when given.
    void Draw(CDC* pDC, const CVfsmDrawSet* pSet, CRect* extent);
    void DrawHighlighted(CDC* pDC, const CVfsmDrawSet* pSet, BOOL on);
    void DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet);

    int m_nMachineRefs = 0;
    int m_nCommands = 0;
    int m_nSharedObjects = 0;
    BOOL m_bSavedHighlight = FALSE;
    CConnDesc m_key;
    CGraphVfsm* m_pSource = nullptr; // for an external input both ends are the target box
    CGraphVfsm* m_pTarget = nullptr;
    CVfsmLabel* m_pLabel = nullptr;
    CPoint m_start;
    CPoint m_end;
    BOOL m_bExternal = FALSE;
    BOOL m_bHighlighted = FALSE;
    int m_nSelectedSegment = -1;
    int m_nFirstOffset = 0;
    int m_nSecondOffset = 0;
    std::vector<CObjRef> m_signals; // the command objects of an external input

private:
    int& CountOf(int kind);
};

// What the project file keeps of a box's connection: its key and the offsets of its route, read
// as CVfsmConn::Serialize reads them (the offsets clamped).
struct CStoredConn {
    CConnDesc m_key;
    int m_nFirstOffset = 0;
    int m_nSecondOffset = 0;
};

class CGraphVfsm : public CObject {
    DECLARE_STORABLE_CLASS(CGraphVfsm)
public:
    explicit CGraphVfsm(int loaded = 0) : m_nLoaded(loaded) {}
    ~CGraphVfsm() override = default;
    // Copies type, selection, rectangle, element, stored reference and rounded flag; the stored
    // connections too when the source was read from a file. Never the connection arrays.
    CGraphVfsm& operator=(const CGraphVfsm& other);
    CGraphVfsm(const CGraphVfsm&) = delete;

    // The outgoing connections' records, the rectangle, the element's reference.
    void Serialize(CArchive& ar) override;
    virtual std::string GetName() const;
    virtual std::string GetTypeName() const;
    // Null for a box.
    virtual std::unique_ptr<CGraphVfsm> Clone() const { return nullptr; }
    // Deletes the box's connections (keeping incoming machine references when asked), adding their
    // keys to removedKeys when given and detaching their labels.
    virtual void RemoveConnections(BOOL keepMachineRefs, std::vector<CConnDesc>* removedKeys, BOOL rearrange);
    // Moves the text rectangle along, takes the rectangle and lays out the ports again.
    virtual void SetRect(const CRect& rect);
    // The same without laying out any port: for moving many boxes, whose ports are arranged once
    // afterwards.
    void MoveRect(const CRect& rect);

    int GetType() const { return m_bIsLabel; }
    // The element's reference; null without an element.
    CObjRef GetRef() const;

    void ConnectTo(CGraphVfsm* pTarget, CVfsmConn* pConn, int unused = 0);
    void AddExternalInput(CVfsmConn* pConn, int unused = 0);
    void ArrangeInputPorts();
    void ArrangeOutputPorts();
    void RelayoutPorts();
    CPoint GetOutputPort(int index) const;
    CPoint GetInputPort(int index) const;
    CRect* GetBoundingRect(CRect* out) const;

    // Drawing (MachineDiagramDraw.cpp). Draw also sets the text rectangle: the box and the vertical
    // reach of the routes it draws.
    virtual void Draw(CDC* pDC, const CVfsmDrawSet* pSet, int unused = 0);
    virtual void DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet);
    void DrawOutputPorts(CDC* pDC, const CVfsmDrawSet* pSet);
    void DrawInputPorts(CDC* pDC, const CVfsmDrawSet* pSet);
    void DrawOutputPortOf(CDC* pDC, const CVfsmDrawSet* pSet, const CVfsmConn* pConn, BOOL highlight);
    void DrawInputPortOf(CDC* pDC, const CVfsmDrawSet* pSet, const CVfsmConn* pConn, BOOL highlight);
    void DrawConnections(CDC* pDC, const CVfsmDrawSet* pSet);
    // The connections a selected box highlights, by the selection flags.
    void SelectConnections(int flags);
    // Pictures and printing draw without selection: clears it after keeping it, and puts it back.
    virtual void SaveSelection(BOOL clear);
    virtual void RestoreSelection();

    // Drops a command from the external inputs; TRUE when a connection lost its last command and was
    // deleted (at most one per call).
    BOOL RemoveSignal(CObjRef signal, std::vector<CConnDesc>* removedKeys, BOOL rearrange);
    void RemoveIncoming(CVfsmConn* pConn, BOOL rearrange);
    void RemoveOutgoing(CVfsmConn* pConn, std::vector<CConnDesc>* removedKeys, BOOL rearrange);

    BOOL m_bSavedSelected = FALSE;
    int m_nLoaded = 0;
    BOOL m_bIsLabel = FALSE;
    BOOL m_bRounded = FALSE;
    CRect m_rect;
    CRect m_textRect;
    BOOL m_bSelected = FALSE;
    const CGenericDict* m_pTypeDict = nullptr;
    CGenericElement* m_pElement = nullptr;
    std::vector<CVfsmConn*> m_incoming; // in input-port order; not owned
    std::vector<CVfsmConn*> m_outgoing; // in output-port order; not owned
    DWORD m_storedRef = CObjRef::kNull;
    std::vector<CStoredConn> m_storedConns; // the connection records read with the box

protected:
    LONG PortX(int index, std::size_t count) const;
    // What boxes and labels both copy: selection, rectangle (the text rectangle becomes it), rounded.
    void CopyFrame(const CGraphVfsm& other);
};

class CVfsmLabel : public CGraphVfsm {
    DECLARE_STORABLE_CLASS(CVfsmLabel)
public:
    explicit CVfsmLabel(int loaded = 0) : CGraphVfsm(loaded) { m_bIsLabel = TRUE; }
    CVfsmLabel& operator=(const CVfsmLabel& other);
    CVfsmLabel(const CVfsmLabel&) = delete;

    // from, to, rectangle, reserved, a zero; the current key is stored.
    void Serialize(CArchive& ar) override;
    std::string GetName() const override { return m_strText; }
    std::string GetTypeName() const override { return {}; }
    std::unique_ptr<CGraphVfsm> Clone() const override;
    // Only forgets the connection.
    void RemoveConnections(BOOL keepMachineRefs, std::vector<CConnDesc>* removedKeys,
                           BOOL rearrange) override;

    // Ties the label to the connection and takes its key; null detaches it and keeps the key.
    void SetConn(CVfsmConn* pConn);
    // The same with the connection's key known.
    void SetConn(CVfsmConn* pConn, const CConnDesc& key) {
        m_pConn = pConn;
        m_key = key;
    }
    // The text becomes the names of the connection's objects, one a line, and the rectangle fits it
    // in the font selected in dc, with 30 more to the right and below.
    void UpdateText(CDC* pDC, const void* unused = nullptr);

    void Draw(CDC* pDC, const CVfsmDrawSet* pSet, int unused = 0) override;
    void DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet) override;
    void DrawLeader(CDC* pDC, const CVfsmDrawSet* pSet);
    void SaveSelection(BOOL clear) override;
    void RestoreSelection() override;
    // Whether Draw shows anything: a text, shown, with a connection.
    BOOL IsDrawn() const { return !m_strText.empty() && m_bShown && m_pConn != nullptr; }

    int m_nReserved = 0;
    std::string m_strText;
    CConnDesc m_key;
    CConnDesc m_storedKey;
    CVfsmConn* m_pConn = nullptr;
    CVfsmConn* m_pSavedConn = nullptr;
    BOOL m_bShown = TRUE;
    BOOL m_bArrangeMark = TRUE;
};
