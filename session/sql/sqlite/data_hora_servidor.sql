SELECT sysdate() "Data" FROM dual
