#pragma once
// Loading the diagram part of a machine file. A transition is stored in full at its first
// occurrence in the document order of the state records' lists and as a back reference at its
// second; the first is often the incoming list of its target, read before the source that owns it.
// Until its source claims it, the transition belongs to the load in progress.
//
// A damaged file must not leave lists that point at freed objects, so every link is checked as it
// is read: an outgoing transition of the state at index k starts at table k, an incoming one ends
// there, each has one owner and stands at most once in its target's incoming list, and both indexes
// name state tables. A record that breaks one of these is refused with the archive's bad-index error.

#include <cstddef>
#include <memory>
#include <vector>

class CFsmGraphicObjectState;
class CFsmGraphicObjectTrans;
class IFsmDiagramDoc;

class CFsmGraphicLoad {
public:
    // Becomes the load in progress until it is destroyed (nested loads stack).
    explicit CFsmGraphicLoad(IFsmDiagramDoc* doc);
    // Finishes, whether the load succeeded or not.
    ~CFsmGraphicLoad();
    CFsmGraphicLoad(const CFsmGraphicLoad&) = delete;
    CFsmGraphicLoad& operator=(const CFsmGraphicLoad&) = delete;

    // After the last record: deletes the unclaimed transitions and adds every claimed one that is
    // missing from its target's incoming list there.
    void Finish();
    bool HasUnclaimed() const;

    static CFsmGraphicLoad* Current();

    // Used by the state records while they load.
    IFsmDiagramDoc* GetDoc() const { return m_doc; }
    // The table index of the node (the document loads the records in table order).
    int IndexOfNode(const CFsmGraphicObjectState* node);
    // A transition read in the outgoing list of the state at index k becomes the state's.
    void TakeOutgoing(CFsmGraphicObjectState* node, int index, CFsmGraphicObjectTrans* trans);
    // A transition read in the incoming list of the state at index k.
    void TakeIncoming(CFsmGraphicObjectState* node, int index, CFsmGraphicObjectTrans* trans);

private:
    IFsmDiagramDoc* m_doc;
    CFsmGraphicLoad* m_outer;
    // Transitions read before their source claimed them (null once claimed).
    std::vector<std::unique_ptr<CFsmGraphicObjectTrans>> m_pending;
    std::size_t m_unclaimed = 0;
    // Claimed transitions that no incoming list held at the time.
    std::vector<CFsmGraphicObjectTrans*> m_withoutHolder;
    int m_nextIndex = 0;

    // The first time the load meets the transition, it becomes the load's and gets its links;
    // true then.
    bool Meet(CFsmGraphicObjectTrans* trans);
    void DropPending();
};

// Storing the diagram part of a machine file: every transition's links become indexes once, at its
// first occurrence (which may be in its target's record, before its source's).
class CFsmGraphicStore {
public:
    explicit CFsmGraphicStore(IFsmDiagramDoc* doc);
    ~CFsmGraphicStore();
    CFsmGraphicStore(const CFsmGraphicStore&) = delete;
    CFsmGraphicStore& operator=(const CFsmGraphicStore&) = delete;

    // The store in progress for the document, or null.
    static CFsmGraphicStore* CurrentFor(const IFsmDiagramDoc* doc);
    // Fixes the transition's links unless this store did already.
    void Fix(CFsmGraphicObjectTrans* trans);

private:
    IFsmDiagramDoc* m_doc;
    CFsmGraphicStore* m_outer;
    unsigned m_pass;
};
