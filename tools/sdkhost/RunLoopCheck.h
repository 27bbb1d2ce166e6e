#pragma once

class CheckOptions;

// A host whose context answers for its Linux run loop (--no-offer: it offers none). No editor is
// opened, so nothing may be registered on the loop at all; after terminate nothing may stay
// registered (--keep-handler: terminate comes without the handler taken back first).
int RunRunLoopCheck(const CheckOptions& options);
