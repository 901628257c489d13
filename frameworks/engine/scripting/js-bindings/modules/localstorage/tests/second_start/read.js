// Second start on the same writable folder: the stored values, through a new sys object.
assertEq(sys.localStorage.getItem("quote'key"), "it's \"quoted\"");
assertEq(sys.localStorage.getItem("sql"), "x'); DELETE FROM data; --");
assertEq(sys.localStorage.getItem("gone"), null);
