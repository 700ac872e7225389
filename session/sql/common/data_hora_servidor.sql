SELECT {{zovek.sysdate}}() "Data" FROM {{zovek.dual}}
