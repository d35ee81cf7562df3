// What a screen reader hears of each window: every component's accessible
// name, in Indonesian and distinct within its window, and which caption
// labels which field. Each window calls its function once its components
// are made.
#pragma once

class ReaderWindow;
class SearchWindow;
class HelpWindow;

void DescribeForScreenReaders(ReaderWindow& window);
void DescribeForScreenReaders(SearchWindow& window);
void DescribeForScreenReaders(HelpWindow& window);
