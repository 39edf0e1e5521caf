#pragma once
// The objects of a machine's state-transition diagram: the box of the "Always" table, a circular
// node per state table, and the arrows (transitions) between the nodes. Each table owns its box or
// node; a node owns the arrows that leave it and knows the arrows that arrive at it. The objects
// keep positions and texts, compute their own geometry, draw themselves on any device context
// (FsmGraphicDraw.cpp) and answer hit tests.
//
// Points are in diagram units, y growing downward; integer results truncate toward zero. Drawing
// restores the pen, brush, font and text alignment it changed; the background mode and colour, the
// text colour and the raster operation it sets stay set.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CArchive;
class CDC;
class CDiagramPaintArea;
class CTable;
class CTrans;
class IMachineContext;

// What the diagram objects need of the machine's document: its tables ("Always" first) and the
// table the user works in.
class IFsmDiagramDoc {
public:
    virtual ~IFsmDiagramDoc() = default;
    virtual int GetTableCount() const = 0;
    virtual CTable* GetTableAt(int index) const = 0;
    virtual CTable* GetCurrentTable() const = 0;
    // For the rows a drawn arrow adds to its table.
    virtual IMachineContext* GetMachineContext() const = 0;
    // The table's position in the list (0 the "Always" table), -1 when it is not there. The base
    // walks the list; a document with many tables answers faster.
    virtual int GetTableIndex(const CTable* table) const;
};

class CFsmGraphicObject : public CObject {
    DECLARE_RUNTIME_CLASS(CFsmGraphicObject)
public:
    ~CFsmGraphicObject() override = default;
    // greyed 1: the printed form of a state node; the other objects ignore it.
    virtual void Draw(CDC* dc, int greyed) = 0;
    // An outline drawn with the exclusive-or pen: drawing it twice removes it.
    virtual void DrawDragFrame(CDC* dc) = 0;
    // The current state, the selected arrow.
    virtual void DrawHighlighted(CDC* dc) = 0;
    // TRUE when the point lies on the object; clearSelection lets a hit state node forget its
    // selected arrow.
    virtual BOOL HitTest(CPoint point, BOOL clearSelection) = 0;
    // The record of a table's object in the document's diagram part; the base has none.
    virtual void SerializeGraphic(CArchive& ar, IFsmDiagramDoc* doc);
    virtual void Offset(int dx, int dy);

    // The top-left corner of the "Always" box, the centre of a state node.
    CPoint m_position;

protected:
    CFsmGraphicObject() = default;
};

class CFsmGraphicObjectAlways : public CFsmGraphicObject {
    DECLARE_STORABLE_CLASS(CFsmGraphicObjectAlways)
public:
    CFsmGraphicObjectAlways() = default; // filled by loading
    CFsmGraphicObjectAlways(std::string text, int kindTag, const CRect& box);
    void SerializeGraphic(CArchive& ar, IFsmDiagramDoc* doc) override;
    void Offset(int dx, int dy) override;
    void Draw(CDC* dc, int greyed) override;
    void DrawDragFrame(CDC* dc) override;
    void DrawHighlighted(CDC* dc) override;
    BOOL HitTest(CPoint point, BOOL clearSelection) override;

    int m_kindTag = 0;
    std::string m_text;
    CRect m_box;
};

class CFsmGraphicObjectState;

class CFsmGraphicObjectTrans : public CFsmGraphicObject {
    DECLARE_STORABLE_CLASS(CFsmGraphicObjectTrans)
public:
    enum : int { SHAPE_STRAIGHT = 0, SHAPE_CURVED = 1, SHAPE_POLYLINE = 2 };
    // The radius the arrow geometry always uses.
    static constexpr int kGeometryRadius = 50;

    CFsmGraphicObjectTrans() = default; // filled by loading
    CFsmGraphicObjectTrans(std::string label, int kindTag, CPoint from, CPoint to);

    // The transition's record inside the state records' object lists.
    void Serialize(CArchive& ar) override;
    // Direction 0 (before storing): the tables and the row become their indexes. Direction 1 (after
    // loading): the indexes become the tables and the row; an index outside the list, or one of the
    // "Always" table, is a damaged file (the archive's bad-index error).
    void FixupLinks(int direction, IFsmDiagramDoc* doc);
    void Offset(int dx, int dy) override;
    void Draw(CDC* dc, int greyed) override;
    // The parts of Draw asked for: the line or curve, the head, the label.
    void DrawParts(CDC* dc, bool line, bool head, bool label);
    // The caller has set the exclusive-or raster operation.
    void DrawDragFrame(CDC* dc) override;
    void DrawHighlighted(CDC* dc) override;
    BOOL HitTest(CPoint point, BOOL clearSelection) override;
    // The arrow while the user drags its middle point; it becomes curved when the middle point
    // leaves the chord between the centres, straight when it comes back.
    void DrawRubberBand(CDC* dc);
    // After the middle point was set from outside: straight when it lies near the chord.
    void RecalcShape();
    void CalcEndPoints();
    void CalcArrowHead();
    void ResetMiddle();
    void SetLoopEnds();
    void CopyCentresFromEnds();
    // Whether p lies in the band of 9 units on each side of the line from a to b; a point (0, 0)
    // for a stands for the start point, for b for the end point.
    BOOL IsNearChord(CPoint p, CPoint a, CPoint b) const;

    // The nodes of the two tables (null when a table is not set or has no node).
    CFsmGraphicObjectState* GetSourceNode() const;
    CFsmGraphicObjectState* GetTargetNode() const;

    int m_shape = SHAPE_STRAIGHT;
    std::string m_label;
    int m_kindTag = 0;
    CPoint m_start;
    CPoint m_end;
    CPoint m_middle;
    BOOL m_selfLoop = FALSE;
    CPoint m_sourceCentre;
    CPoint m_targetCentre;
    CPoint m_arrow1;
    CPoint m_arrow2;
    CTable* m_sourceTable = nullptr; // not owned
    CTable* m_targetTable = nullptr; // not owned
    int m_sourceIndex = 0;
    int m_targetIndex = 0;
    CTrans* m_row = nullptr; // the row of the source table it stands for; not owned
    int m_rowIndex = -1;
    std::vector<CPoint> m_extraPoints;

private:
    // What the load or store in progress knows of the arrow (model/FsmGraphicRecords.cpp).
    friend class CFsmGraphicLoad;
    friend class CFsmGraphicStore;
    unsigned m_storePass = 0; // the store whose indexes the arrow holds
    bool m_loadSeen = false;
    bool m_loadOwned = false;
    std::size_t m_loadPending = 0;                  // its place in the load's list of unclaimed arrows
    CFsmGraphicObjectState* m_loadHolder = nullptr; // the node whose incoming list holds it
};

class CFsmGraphicObjectState : public CFsmGraphicObject {
    DECLARE_STORABLE_CLASS(CFsmGraphicObjectState)
public:
    using TransList = std::vector<CFsmGraphicObjectTrans*>;

    CFsmGraphicObjectState() = default; // filled by loading
    CFsmGraphicObjectState(std::string name, int stateId, int kindTag, CPoint centre);
    // Deletes the arrows that leave the state, taking them out of their targets' incoming lists,
    // and makes the arrows that arrive forget this state's table.
    ~CFsmGraphicObjectState() override;
    CFsmGraphicObjectState(const CFsmGraphicObjectState&) = delete;
    CFsmGraphicObjectState& operator=(const CFsmGraphicObjectState&) = delete;

    // Loading checks the links (model/FsmGraphicRecords.h) and refuses a damaged record with the
    // archive's bad-index error.
    void SerializeGraphic(CArchive& ar, IFsmDiagramDoc* doc) override;
    void Offset(int dx, int dy) override;
    // The leaving arrows first, so that the circle covers their ends.
    void Draw(CDC* dc, int greyed) override;
    // As Draw, leaving out the arrows and the node itself where they miss the painted area.
    void DrawIn(CDC* dc, int greyed, CDiagramPaintArea& area);
    // The circle and every arrow that leaves or arrives.
    void DrawDragFrame(CDC* dc) override;
    void DrawHighlighted(CDC* dc) override;
    BOOL HitTest(CPoint point, BOOL clearSelection) override;
    // The action text, the name or an arrow's label under the point; empty for none.
    std::string GetTipText(CPoint point) const;

    // The arrow leaving this state that stands for the row (same row, target named as the row's
    // next state), or null.
    CFsmGraphicObjectTrans* FindTrans(const CTrans* row) const;
    // The arrow leaving this state to the node named targetName and, unless anyLabel, with the label.
    CFsmGraphicObjectTrans* FindTransTo(const std::string& label, const std::string& targetName,
                                        BOOL anyLabel) const;
    // A new arrow to the state named targetName (a self loop for this state's own name), or null
    // when no state table has a node of that name. Its source table is the document's current one.
    CFsmGraphicObjectTrans* AddTransTo(const std::string& targetName, IFsmDiagramDoc* doc);
    // Completes an arrow the user has drawn from this state; the row it stands for is the source
    // table's last transition row, or a new one when that is in use. FALSE when the arrow has no
    // source or target table (it is then deleted).
    BOOL ConnectTrans(std::unique_ptr<CFsmGraphicObjectTrans> trans, IFsmDiagramDoc* doc);
    void AddIncomingTrans(CFsmGraphicObjectTrans* trans);
    // The first leaving arrow at the point; with select it becomes the selected arrow, or, when
    // none is there, the selection is cleared.
    BOOL SelectTransAt(CPoint point, BOOL select);
    // Removes one leaving arrow (null: the selected one) and its table row; the arrow is handed back.
    std::unique_ptr<CFsmGraphicObjectTrans> DeleteTrans(CFsmGraphicObjectTrans* trans);
    // Removes every arrow that leaves or enters the state (the state is being deleted).
    BOOL RemoveAllTrans();
    void SnapshotTrans();
    void UpdateAttachedTrans(BOOL resetMiddle);
    void GetCircleRect(CRect* rect) const;
    // FALSE when no arrow leaves; otherwise the span of their middle points (from 0) in m_extent.
    BOOL CalcTransExtent();

    const std::vector<std::unique_ptr<CFsmGraphicObjectTrans>>& GetOutgoing() const { return m_outgoing; }
    const TransList& GetIncoming() const { return m_incoming; }
    const TransList& GetOutgoingSnapshot() const { return m_outgoingSnapshot; }
    const TransList& GetIncomingSnapshot() const { return m_incomingSnapshot; }
    // Takes an arrow into the outgoing list (loading, and arrows made elsewhere).
    void AddOutgoingTrans(std::unique_ptr<CFsmGraphicObjectTrans> trans);
    std::unique_ptr<CFsmGraphicObjectTrans> RemoveOutgoing(const CFsmGraphicObjectTrans* trans);
    bool RemoveIncoming(const CFsmGraphicObjectTrans* trans);
    // Arrows that stood for a row that goes forget it.
    void ForgetRow(const CTrans* row);

    CRect m_extent;
    int m_kindTag = 0;
    std::string m_name;
    int m_stateId = -1;
    std::string m_entryText;
    std::string m_exitText;
    std::string m_inputText;
    int m_radius = 50;
    CFsmGraphicObjectTrans* m_selectedTrans = nullptr;

private:
    void DrawNode(CDC* dc, int greyed);

    std::vector<std::unique_ptr<CFsmGraphicObjectTrans>> m_outgoing;
    TransList m_incoming;
    TransList m_outgoingSnapshot;
    TransList m_incomingSnapshot;

    // Steps 1 and 2 of deleting an arrow: out of its target's list, and its table row removed.
    static void DetachFromTargetAndRow(CFsmGraphicObjectTrans* trans);
};

// The part of a device context a paint covers, and whether a diagram object's drawing meets it: its
// lines with their pens, its circle's shadow and its texts, so that an object partly in the area is
// drawn whole. The texts' reach is measured once per paint from the widest character of the fonts
// (the one selected, which the nodes use, and the arrows' label font); a text whose rough reach
// meets the area is measured itself.
class CDiagramPaintArea {
public:
    // The visible area of the device context as it stands (its clip and its device area), within
    // the paint's own area in device units when one is given.
    explicit CDiagramPaintArea(CDC* dc, const CRect* deviceArea = nullptr);
    bool Meets(const CFsmGraphicObjectState& node);     // the circle, its shadow and its texts
    bool MeetsLine(const CFsmGraphicObjectTrans& trans); // the line or curve
    bool MeetsHead(const CFsmGraphicObjectTrans& trans);
    bool MeetsLabel(const CFsmGraphicObjectTrans& trans);
    // The bounds a text whose width is known may reach.
    struct Box {
        std::int64_t left, top, right, bottom;
    };

private:
    bool Touches(const Box& box) const;
    LONG LabelWidth(const std::string& label);

    CDC* m_dc;
    std::unordered_map<std::string, LONG> m_labelWidths; // labels measured in this paint
    Box m_area{};
    bool m_everything = false;
    bool m_nothing = false;
    std::int64_t m_slack = 4; // pens and rounding, in diagram units
    std::int64_t m_nodeChar = 0, m_nodeHeight = 0, m_labelChar = 0, m_labelHeight = 0;
};

// mid(a, b): a + (b - a) / 2 per coordinate.
CPoint MidPoint(CPoint a, CPoint b);
