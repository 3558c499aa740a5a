// Closing tabs of a tear-off window's strip: the walk behind "Close Other
// Tabs", "Close Tabs to the Right" and "Close All". Main thread only.
#pragma once

class TZelmoraRkSmartTabs;

// Walks the tabs from ALast down to AFirst, leaving AKeep: a tab without
// form goes, a tab's form is made active and asked to close, and its tab
// goes once it agreed. A form that refuses stops the walk, so it and the
// tabs before it stay. True when the walk ran to its end.
bool CloseDockTabs(TZelmoraRkSmartTabs *AStrip, int AFirst, int ALast, int AKeep = -1);
