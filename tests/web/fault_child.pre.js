// The fault child's page takes the way it faults from the address:
// fault_child.html?kind=intdiv. The trap's own stack trace is kept for the
// test to read the faulting routine's name from.
Module["arguments"] = [new URLSearchParams(location.search).get("kind") || ""];
