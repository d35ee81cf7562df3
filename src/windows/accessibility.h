// What a screen reader hears of each window beyond the accessible names in
// its design table: which caption labels which field, and the language of
// the help text. Each window calls its function once its components are
// made.
#pragma once

class ReaderWindow;
class HelpWindow;

void DescribeForScreenReaders(ReaderWindow& window);
void DescribeForScreenReaders(HelpWindow& window);
